// Headless desktop services: every call is logged against the virtual clock.
#include "platform/desktop.hpp"

#include <cmath>
#include <utility>

#include "platform/null/null_state.hpp"

namespace desktop {

// Keeps one shared state object in place of a real desktop: calls append to its logs or read its
// settings, and those that can fail take their result from a flag in it. Nothing outside the
// process is touched, so a logged program start launches nothing. The stop key is a stored
// callback that TakeStopKey fills and GiveBackStopKey empties.
std::int32_t SetCursorPos(std::int32_t x, std::int32_t y) {
  auto& s = null_platform::state();
  s.mouse.push_back({null_platform::MouseCall::Kind::Move, x, y, 0, 0, 0, s.now});
  // The move is already logged here, so a failing call still shows in the log while the cursor
  // stays where it was.
  if (s.cursor_pos_fails) return 0;
  s.cursor_x = x;
  s.cursor_y = y;
  return 1;
}

void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                 std::uintptr_t extra_info) {
  auto& s = null_platform::state();
  s.mouse.push_back(
      {null_platform::MouseCall::Kind::Button, dx, dy, flags, data, extra_info, s.now});
}

std::int32_t GetCursorPos(POINT* point) {
  const auto& s = null_platform::state();
  point->x = s.cursor_x;
  point->y = s.cursor_y;
  return 1;
}

std::int32_t SetWindowPos(forms::NativeHandle window, std::intptr_t insert_after, std::int32_t x,
                          std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t flags) {
  null_platform::state().window_pos.push_back({window, insert_after, x, y, cx, cy, flags});
  return 1;
}

double SecondsSinceMidnight() {
  auto& s = null_platform::state();
  const double reading = std::fmod(s.now, 86400.0);
  // The pending step is added after the reading is taken and zeroed in the same statement, so it
  // counts once and only from the next reading. With now at 36000 and a step of 5, this call
  // returns 36000 and the next one 36005.
  s.now += std::exchange(s.step_after_next_reading, 0.0);
  return reading;
}

std::string ProgramDirectory() { return null_platform::state().program_directory; }

std::string ProgramPath(std::string_view directory, std::string_view name) {
  return std::string(directory) + "\\" + std::string(name) + ".exe";
}

bool TakeStopKey(std::function<void()> on_press) {
  auto& s = null_platform::state();
  // A refusal leaves the stored handler as it was and drops on_press.
  if (s.stop_key_held_elsewhere) return false;
  s.stop_key_handler = std::move(on_press);
  return true;
}

void GiveBackStopKey() { null_platform::state().stop_key_handler = nullptr; }

std::uint32_t StartProgram(const std::string& path, int show_command) {
  auto& s = null_platform::state();
  s.started.push_back({path, show_command});
  // The log's size after the push makes the id, so the first start returns 1001. A failed start is
  // logged too and uses up a number.
  return s.start_fails ? 0 : static_cast<std::uint32_t>(1000 + s.started.size());
}

}  // namespace desktop
