#include "clickloom/click_recording.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "clickloom/core/repeat_count.hpp"
#include "clickloom/mouse_actions.hpp"

namespace {

constexpr const char* kTitle = "Record Clicks";
constexpr const char* kHiddenBySession =
    "This is a Wayland session, where no program may see the clicks made in other programs' "
    "windows, so Clickloom cannot record them. Point at each spot and press F8 to take its "
    "position instead.";
constexpr const char* kUnavailable =
    "This desktop lets Clickloom see no clicks made in other programs' windows, so it cannot "
    "record them. Point at each spot and press F8 to take its position instead.";
constexpr int kLongestPause = 999;  // the seconds field's three digits

// The whole seconds to wait before a click that came `gap` seconds after the
// previous one, so that playing them back keeps their rhythm: the settle
// that playback puts before each click already waits part of the gap.
// None below a second.
std::optional<int> pause_before(double gap) {
  if (gap < 1.0) return std::nullopt;
  const double seconds = std::nearbyint(gap - MouseActions::kSettleSeconds);
  return static_cast<int>(std::min<double>(seconds, kLongestPause));
}

std::string counted(std::int64_t count, const char* one, const char* many) {
  return repeat_count::WriteCount(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void ClickRecording::Start() {
  if (running_) return;
  switch (
      desktop::WatchButtonPresses([this](const desktop::MouseButtonPress& p) { on_press(p); })) {
    case desktop::ButtonWatch::Watching:
      break;
    case desktop::ButtonWatch::HiddenBySession:
      forms::MsgBox(kHiddenBySession, forms::kMsgBoxExclamation, kTitle);
      return;
    case desktop::ButtonWatch::Unavailable:
      forms::MsgBox(kUnavailable, forms::kMsgBoxExclamation, kTitle);
      return;
  }
  running_ = true;
  last_click_.reset();
  clicks_ = 0;
  out_of_range_ = 0;
  stop_key_.Take();
  show_caption();
}

void ClickRecording::End() {
  if (!running_) return;
  release_desktop();
  window_.SetCaption(window_.form_design().caption);
}

void ClickRecording::release_desktop() {
  if (!running_) return;
  running_ = false;
  desktop::StopWatchingButtonPresses();
  stop_key_.GiveBack();
}

// Composed from the point's decimal text as Add Action composes the typed
// boxes; a pause carries the point of the click it waits for.
void ClickRecording::on_press(const desktop::MouseButtonPress& press) {
  using namespace action_record;
  if (press.on_own_window) return;
  if (!FitsCoordinateBox(press.point.x) || !FitsCoordinateBox(press.point.y)) {
    ++out_of_range_;
    show_caption();
    return;
  }
  const double now = desktop::SecondsSinceMidnight();
  const std::string x = std::to_string(press.point.x);
  const std::string y = std::to_string(press.point.y);
  if (last_click_) {
    double gap = now - *last_click_;
    if (gap < 0) gap += MouseActions::kOneDay;  // midnight passed
    if (const std::optional<int> pause = pause_before(gap)) {
      add_(ComposeAction(kPauseEntry, x, y, std::to_string(*pause)));
    }
  }
  last_click_ = now;
  const bool right = press.button == desktop::MouseButtonPress::Button::Right;
  add_(ComposeAction(right ? kRightClickEntry : kLeftClickEntry, x, y, ""));
  ++clicks_;
  show_caption();
}

// "Clickloom - recording, 3 clicks - Esc ends"
void ClickRecording::show_caption() {
  std::string caption =
      window_.form_design().caption + " - recording, " + counted(clicks_, "click", "clicks");
  if (out_of_range_ > 0) {
    caption += ", " + repeat_count::WriteCount(out_of_range_) + " beyond " +
               action_record::BoxCoordinateRange();
  }
  if (stop_key_.State().asked) {
    caption += " - F9 ends until the desktop binds Esc";
  } else if (!stop_key_.Taken()) {
    caption += " - F9 ends (Esc is taken by another program)";
  } else if (desktop::TakenStopKeyReach() == desktop::StopKeyReach::EverywhereHoldingKeyboard) {
    caption += " - Esc ends (the keyboard is held until the end)";
  } else {
    caption += " - Esc ends";
  }
  window_.SetCaption(caption);
}
