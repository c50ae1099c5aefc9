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
#include "platform/forms.hpp"

// How a playback ended: every pass it was asked for ran, or it was stopped,
// or it would click on a desktop where no program may click, and so played
// nothing.
enum class PlaybackEnd { AllPassesRan, Stopped, NoClickPath };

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
  // Pumps events until the desktop lets the playback click, or a stop.
  void wait_for_click_path();
  // A stop from another program of the session stops this playback alone.
  void stop_here();
  void show_innermost();

  forms::Form& window_;
  Entries entries_;
  std::vector<Pass> levels_;  // outermost first
  bool stopped_ = false;
  StopKeyHolder stop_key_;
};
