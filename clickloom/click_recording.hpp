// A recording of the user's own clicks: each left or right button press
// outside the program's windows becomes a click action at its point, with a
// pause before it that keeps the rhythm of the presses when played back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "clickloom/core/action_record.hpp"
#include "clickloom/stop_key_holder.hpp"
#include "platform/desktop.hpp"
#include "platform/forms.hpp"

class ClickRecording {
 public:
  // `add` appends one action to the lists, as Add Action appends it.
  using AddAction = std::function<void(action_record::ComposedAction)>;
  ClickRecording(forms::Form& window, AddAction add)
      : window_(window),
        add_(std::move(add)),
        stop_key_(
            window, [this] { End(); }, [this] { show_caption(); }) {}
  ~ClickRecording() { release_desktop(); }
  ClickRecording(const ClickRecording&) = delete;
  ClickRecording& operator=(const ClickRecording&) = delete;

  // Starts recording, with the count in the window's caption and Esc taken
  // from the whole desktop to end it; where the desktop shows no program
  // other programs' clicks, a message says so and nothing starts.
  void Start();
  // Ends it and gives the caption and Esc back; nothing when none runs.
  void End();
  bool Running() const { return running_; }

 private:
  void on_press(const desktop::MouseButtonPress& press);
  void show_caption();
  void release_desktop();

  forms::Form& window_;
  AddAction add_;
  bool running_ = false;
  StopKeyHolder stop_key_;
  std::optional<double> last_click_;  // seconds since midnight of the last recorded press
  std::int64_t clicks_ = 0;
  std::int64_t out_of_range_ = 0;  // presses the boxes could not hold
};
