#include "clickloom/mouse_actions.hpp"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/desktop.hpp"
#include "platform/forms.hpp"

namespace MouseActions {
namespace {

float clock_reading() { return static_cast<float>(desktop::SecondsSinceMidnight()); }

// The elapsed-time test: false while the wait goes on.
bool passed(float reading, float start, float seconds) {
  const float elapsed = reading - start;
  return !(elapsed < seconds);
}

// How long the pump may block, from the clock at `now`, before a reading can
// pass the test. A reading is the clock rounded to single precision, in
// steps of up to 8 ms late in the day, so the wait is over when the reading
// reaches the first step that passes, not when so many seconds have gone:
// blocking for the elapsed time alone would wake short of that step and wait
// again, often more than once, for the rest of it. Where the clock passes
// midnight first, the start moves back a day and the steps change, so there
// the rest of the elapsed time is what may pass.
double seconds_until_passed(float start, float seconds, double now) {
  constexpr float kUp = std::numeric_limits<float>::infinity();
  float first = start + seconds;
  while (!passed(first, start, seconds)) first = std::nextafter(first, kUp);
  for (float below = std::nextafter(first, -kUp); passed(below, start, seconds);
       below = std::nextafter(below, -kUp)) {
    first = below;
  }
  // The clock rounds to `first` from just past the middle between it and the
  // step below.
  const double middle = (static_cast<double>(std::nextafter(first, -kUp)) + first) / 2;
  const double reached = std::nextafter(middle, std::numeric_limits<double>::infinity());
  if (reached < kOneDay) return reached - now;
  return seconds - (static_cast<float>(now) - start);
}

// Positions the cursor, lets it settle, then sends the button events in order.
void click(std::int32_t x, std::int32_t y, std::initializer_list<std::uint32_t> button_events,
           const StopToken& stop) {
  [[maybe_unused]] const std::int32_t positioned = desktop::SetCursorPos(x, y);
  Delay(kSettleSeconds, stop);
  if (stop.stop_requested()) return;
  for (std::uint32_t flags : button_events) desktop::mouse_event(flags, x, y, 0, 0);
}

}  // namespace

void Delay(float seconds, const StopToken& stop) {
  float start = clock_reading();
  while (true) {
    const double now = desktop::SecondsSinceMidnight();
    if (passed(static_cast<float>(now), start, seconds) || stop.stop_requested()) return;
    // Block in the pump until an event comes or the wait is over, instead of
    // spinning: handlers still run the moment they are due, the stop key's
    // retake timer among them.
    forms::WaitEvents(seconds_until_passed(start, seconds, now));
    if (clock_reading() < start) start = start - kOneDay;  // the clock passed midnight
  }
}

void PauseAction(std::int16_t seconds, const StopToken& stop) {
  Delay(static_cast<float>(seconds), stop);
}
void EndActions(const StopToken& stop) { Delay(kEndActionsSeconds, stop); }
void LeftClick(std::int32_t x, std::int32_t y, const StopToken& stop) {
  click(x, y, {desktop::MOUSEEVENTF_LEFTDOWN, desktop::MOUSEEVENTF_LEFTUP}, stop);
}
void RightClick(std::int32_t x, std::int32_t y, const StopToken& stop) {
  click(x, y, {desktop::MOUSEEVENTF_RIGHTDOWN, desktop::MOUSEEVENTF_RIGHTUP}, stop);
}

// Outside a playback: a token that never stops.
void Delay(float seconds) { Delay(seconds, StopToken{}); }
void PauseAction(std::int16_t seconds) { PauseAction(seconds, StopToken{}); }
void EndActions() { EndActions(StopToken{}); }
void LeftClick(std::int32_t x, std::int32_t y) { LeftClick(x, y, StopToken{}); }
void RightClick(std::int32_t x, std::int32_t y) { RightClick(x, y, StopToken{}); }
void LeftDown(std::int32_t x, std::int32_t y) {
  click(x, y, {desktop::MOUSEEVENTF_LEFTDOWN}, StopToken{});
}
void LeftUp(std::int32_t x, std::int32_t y) {
  click(x, y, {desktop::MOUSEEVENTF_LEFTUP}, StopToken{});
}
void RightDown(std::int32_t x, std::int32_t y) {
  click(x, y, {desktop::MOUSEEVENTF_RIGHTDOWN}, StopToken{});
}
void RightUp(std::int32_t x, std::int32_t y) {
  click(x, y, {desktop::MOUSEEVENTF_RIGHTUP}, StopToken{});
}

}  // namespace MouseActions
