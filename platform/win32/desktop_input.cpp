// The cursor and the mouse buttons: user32, called as named.
#include "platform/desktop.hpp"
#include "platform/win32/windows_api.hpp"

namespace desktop {

std::int32_t SetCursorPos(std::int32_t x, std::int32_t y) { return ::SetCursorPos(x, y); }

void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                 std::uintptr_t extra_info) {
  ::mouse_event(flags, static_cast<DWORD>(dx), static_cast<DWORD>(dy), data, extra_info);
}

std::int32_t GetCursorPos(POINT* point) {
  ::POINT native{point->x, point->y};
  const BOOL read = ::GetCursorPos(&native);
  point->x = native.x;
  point->y = native.y;
  return read;
}

bool CursorOutOfSight() { return false; }

// The cursor is always read on Windows: nothing to pick.
PointPick PickPoint(POINT*) { return PointPick::Unavailable; }

const InputPaths& DesktopInputPaths() {
  static const InputPaths paths{"Windows", "mouse_event (user32)", "", "Esc", "everywhere", ""};
  return paths;
}

ClickPathState PrepareClickPath() { return ClickPathState::Ready; }

}  // namespace desktop
