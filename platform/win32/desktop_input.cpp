// The cursor and the mouse buttons: user32, called as named.
#include "platform/desktop.hpp"
#include "platform/win32/windows_api.hpp"
#include "platform/win32/wine_host.hpp"

namespace desktop {

// Cursor moves, button events and cursor reads pass straight to user32, while the host is examined
// once to tell which input paths exist. PrepareClickPath draws its verdict from that stored
// description; the forwarding calls do not consult it.
std::int32_t SetCursorPos(std::int32_t x, std::int32_t y) { return ::SetCursorPos(x, y); }

void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                 std::uintptr_t extra_info) {
  ::mouse_event(flags, static_cast<DWORD>(dx), static_cast<DWORD>(dy), data, extra_info);
}

// `point` must not be null: its values seed the native point, so the copy back never reads
// uninitialised coordinates. Zero means the read failed.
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

namespace {

InputPaths find_input_paths() {
  if (!win32_backend::under_wine()) {
    return {"Windows", "mouse_event (user32)", "", "Esc", "everywhere", ""};
  }
  const char* stop = "Esc from Windows programs only; elsewhere clickloom --stop";
  if (!win32_backend::wine_shows_a_display()) {
    // The empty second text is the click path, which makes PrepareClickPath answer Unavailable;
    // the third gives the reason.
    return {"Wine, without a display",
            "",
            "Wine runs without a display, neither X11 nor Wayland: no program can receive "
            "the clicks.",
            stop,
            "nowhere: Wine shows no screen",
            ""};
  }
  return {"Wine", "mouse_event (user32)", "", stop, "everywhere", ""};
}

}  // namespace

const InputPaths& DesktopInputPaths() {
  // Worked out on the first call and kept, so a display that appears or goes later changes
  // nothing.
  static const InputPaths paths = find_input_paths();
  return paths;
}

ClickPathState PrepareClickPath() {
  return DesktopInputPaths().clicks.empty() ? ClickPathState::Unavailable : ClickPathState::Ready;
}

// SendInput's path never breaks.
void ListenForClickPathBreak(std::function<void(const ClickPathBreak&)>) {}

}  // namespace desktop
