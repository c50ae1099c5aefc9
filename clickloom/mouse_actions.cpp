#include "clickloom/mouse_actions.hpp"

#include <initializer_list>

#include "platform/desktop.hpp"
#include "platform/forms.hpp"

namespace MouseActions {
namespace {

bool stopped = false;

float clock_reading() { return static_cast<float>(desktop::SecondsSinceMidnight()); }

// Positions the cursor, lets it settle, then sends the button events in order.
void click(std::int32_t x, std::int32_t y, std::initializer_list<std::uint32_t> button_events) {
  [[maybe_unused]] const std::int32_t positioned = desktop::SetCursorPos(x, y);
  Delay(kSettleSeconds);
  if (stopped) return;
  for (std::uint32_t flags : button_events) desktop::mouse_event(flags, x, y, 0, 0);
}

}  // namespace

void Delay(float seconds) {
  float start = clock_reading();
  while (true) {
    const float elapsed = clock_reading() - start;
    if (!(elapsed < seconds) || stopped) return;
    // Block in the pump until an event comes or the rest of the wait has
    // passed, instead of spinning: handlers still run the moment they are due.
    forms::WaitEvents(static_cast<double>(seconds - elapsed));
    if (clock_reading() < start) start = start - kOneDay;  // the clock passed midnight
  }
}

void StopPlayback() { stopped = true; }
bool PlaybackStopped() { return stopped; }
void ResumePlayback() { stopped = false; }

void PauseAction(const std::int16_t& seconds) { Delay(static_cast<float>(seconds)); }

void EndActions() { Delay(kEndActionsSeconds); }

void LeftClick(const std::int32_t& x, const std::int32_t& y) {
  click(x, y, {desktop::MOUSEEVENTF_LEFTDOWN, desktop::MOUSEEVENTF_LEFTUP});
}
void RightClick(const std::int32_t& x, const std::int32_t& y) {
  click(x, y, {desktop::MOUSEEVENTF_RIGHTDOWN, desktop::MOUSEEVENTF_RIGHTUP});
}
void LeftDown(const std::int32_t& x, const std::int32_t& y) {
  click(x, y, {desktop::MOUSEEVENTF_LEFTDOWN});
}
void LeftUp(const std::int32_t& x, const std::int32_t& y) {
  click(x, y, {desktop::MOUSEEVENTF_LEFTUP});
}
void RightDown(const std::int32_t& x, const std::int32_t& y) {
  click(x, y, {desktop::MOUSEEVENTF_RIGHTDOWN});
}
void RightUp(const std::int32_t& x, const std::int32_t& y) {
  click(x, y, {desktop::MOUSEEVENTF_RIGHTUP});
}

}  // namespace MouseActions
