#include "clickloom/mouse_actions.hpp"

#include <initializer_list>

#include "platform/desktop.hpp"
#include "platform/forms.hpp"

namespace MouseActions {
namespace {

float clock_reading() { return static_cast<float>(desktop::SecondsSinceMidnight()); }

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
    const float elapsed = clock_reading() - start;
    if (!(elapsed < seconds) || stop.stop_requested()) return;
    // Block in the pump until an event comes or the rest of the wait has
    // passed, instead of spinning: handlers still run the moment they are
    // due, the stop key's retake timer among them.
    forms::WaitEvents(seconds - elapsed);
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
