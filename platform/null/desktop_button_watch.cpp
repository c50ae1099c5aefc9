// The headless watch of the desktop's button presses: the test presses a
// button at a point, and a point on a shown form's client area is the
// program's own.
#include <utility>

#include "platform/desktop.hpp"
#include "platform/null/null_state.hpp"

namespace desktop {

ButtonWatch WatchButtonPresses(std::function<void(const MouseButtonPress&)> on_press) {
  auto& s = null_backend::state();
  if (s.button_presses_hidden) return ButtonWatch::HiddenBySession;
  s.button_press_handler = std::move(on_press);
  return ButtonWatch::Watching;
}

void StopWatchingButtonPresses() { null_backend::state().button_press_handler = nullptr; }

}  // namespace desktop

namespace null_platform {
namespace {

constexpr int kTwipsPerPixel = 15;

bool on_a_shown_form(std::int32_t x, std::int32_t y) {
  for (const forms::Form* form : null_backend::state().forms) {
    if (!form->Loaded() || !is_shown(*form)) continue;
    const forms::FormDesign& place = form->form_design();
    const int left = place.left / kTwipsPerPixel;
    const int top = place.top / kTwipsPerPixel;
    if (x >= left && x < left + place.width / kTwipsPerPixel && y >= top &&
        y < top + place.height / kTwipsPerPixel) {
      return true;
    }
  }
  return false;
}

}  // namespace

void hide_button_presses(bool hidden) { null_backend::state().button_presses_hidden = hidden; }
bool watching_button_presses() {
  return static_cast<bool>(null_backend::state().button_press_handler);
}

bool press_button(desktop::MouseButtonPress::Button button, std::int32_t x, std::int32_t y) {
  move_cursor(x, y);
  if (!watching_button_presses()) return false;
  auto handler = null_backend::state().button_press_handler;  // it may end the watch
  handler({button, {x, y}, on_a_shown_form(x, y)});
  return true;
}

}  // namespace null_platform
