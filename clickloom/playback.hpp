// One Start Loop's playback and the ones nested in it: the pass loop, the
// stop, the stop key taken from the desktop for the outermost one, and the
// pass of the innermost one in the main window's caption.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "clickloom/mouse_actions.hpp"
#include "clickloom/stop_key_holder.hpp"
#include "platform/desktop.hpp"
#include "platform/forms.hpp"

// How a playback ended: every pass it was asked for ran, or it was stopped,
// or it would click on a desktop where no program may click, and so played
// nothing, or its click path broke while it played (Playback::Break says
// why).
enum class PlaybackEnd { AllPassesRan, Stopped, NoClickPath, ClickPathBroken };

// What the user reads when a playback's click path broke, and the short
// form for the window's caption.
std::string BreakSentence(const desktop::ClickPathBreak& why);
std::string BreakCaption(const desktop::ClickPathBreak& why);

class Playback {
 public:
  // The entries to play: how many there are when a pass begins, and the
  // code at an index, read when the pass reaches it (empty past the end).
  struct Entries {
    std::function<int()> count;
    std::function<std::string(int)> code;
  };
  Playback(forms::Form& window, Entries entries);

  // Plays the entries `passes` times (none for zero or fewer). Called again
  // from a handler inside the playback, it nests; a stop ends every level.
  PlaybackEnd Play(std::int32_t passes);

  // Whether a playback runs now, nested or not.
  bool Running() const { return !levels_.empty(); }

  // Whether the playback in progress was stopped: its waits end, and the
  // program's dialogs open inside it were cancelled. False when none runs.
  bool Stopped() const { return stopped_; }

  // After PlaybackEnd::ClickPathBroken: why the clicks could not go on.
  const desktop::ClickPathBreak& Break() const { return break_; }

  // How often the wait for the desktop's consent looks again, where the
  // answer may come by no event.
  static constexpr double kConsentLookSeconds = 0.2;

 private:
  friend class MouseActions::StopToken;
  class Level;
  struct Pass {
    std::int64_t pass;
    std::int32_t passes;
  };

  bool would_click() const;
  // Pumps events until the desktop lets the playback click, or a stop; the
  // click path's last answer.
  desktop::ClickPathState wait_for_click_path();
  // A stop from another program of the session stops this playback alone.
  void stop_here();
  // How a stopped playback ended: stopped, or broken by the desktop.
  PlaybackEnd stopped_end() const;
  void show_innermost();

  forms::Form& window_;
  Entries entries_;
  std::vector<Pass> levels_;  // outermost first
  bool stopped_ = false;
  bool broken_ = false;
  desktop::ClickPathBreak break_;
  StopKeyHolder stop_key_;
};
