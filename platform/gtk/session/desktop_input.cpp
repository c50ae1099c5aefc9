// The cursor and the mouse buttons, through the click path of the session
// (XTest on X11; on Wayland what the compositor offers).
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <utility>

#include "platform/desktop.hpp"
#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/wayland/wayland_connection.hpp"
#include "platform/gtk/x11/x11_screen_origin.hpp"

namespace desktop {
namespace {

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

struct ButtonEvent {
  std::uint32_t flag;
  int button;
  bool press;
};

// In the order Windows takes the bits of one call.
constexpr ButtonEvent kButtonEvents[] = {{MOUSEEVENTF_LEFTDOWN, 1, true},
                                         {MOUSEEVENTF_LEFTUP, 1, false},
                                         {MOUSEEVENTF_RIGHTDOWN, 3, true},
                                         {MOUSEEVENTF_RIGHTUP, 3, false}};

struct RootReading {
  Window child = None;
  int x = 0;
  int y = 0;
  bool on_screen = false;
};

RootReading read_root() {
  Display* display = x_display();
  RootReading reading;
  Window root = 0;
  int window_x = 0;
  int window_y = 0;
  unsigned int buttons = 0;
  reading.on_screen = XQueryPointer(display, DefaultRootWindow(display), &root, &reading.child,
                                    &reading.x, &reading.y, &window_x, &window_y, &buttons);
  return reading;
}

// XWayland starts with the pointer in the middle of its screen and learns
// where it is only when it comes over an X11 window: until a reading differs
// from the one taken as the program started (note_starting_pointer), it may
// be a place the pointer never was.
bool seen_moving(gtk_backend::LinuxSession& session, int x, int y) {
  if (!session.first_reading) {
    session.first_reading = std::pair{x, y};
  } else if (*session.first_reading != std::pair{x, y}) {
    session.pointer_moved = true;
  }
  return session.pointer_moved;
}

// XWayland's root has no negative side: over an output left of or above the
// primary one it holds the pointer at the root's edge, where the number
// would be wrong. Outputs that reach there make an edge reading unknown.
bool held_at_clamped_edge(int x, int y) {
  const gtk_backend::WaylandConnection* wayland = gtk_backend::wayland_session();
  if ((x > 0 && y > 0) || wayland == nullptr) return false;
  const gtk_backend::OutputLayout layout = gtk_backend::output_layout(*wayland);
  return (x <= 0 && layout.left < 0) || (y <= 0 && layout.top < 0);
}

// The session's path, once it is ready: a click that comes before (a
// playback waits for it) goes nowhere.
gtk_backend::PointerPath* ready_path() {
  return gtk_backend::prepare_pointer() == gtk_backend::PointerPath::Readiness::Ready
             ? gtk_backend::session().pointer.get()
             : nullptr;
}

// Where XWayland cannot see the pointer, a portal desktop's screen cast
// may: its cursor metadata counts from the layout's origin as clicks do.
std::int32_t read_screen_cast(POINT* point) {
  const std::optional<std::pair<int, int>> place = gtk_backend::screen_cast_pointer();
  if (!place) return 0;
  point->x = place->first;
  point->y = place->second;
  return 1;
}

}  // namespace

std::int32_t SetCursorPos(std::int32_t x, std::int32_t y) {
  gtk_backend::PointerPath* path = ready_path();
  if (path == nullptr) return 0;
  path->MoveTo(x, y);
  return 1;
}

// Pure button events at the cursor's position: dx and dy move nothing.
void mouse_event(std::uint32_t flags, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t) {
  gtk_backend::PointerPath* path = ready_path();
  if (path == nullptr) return;
  for (const ButtonEvent& event : kButtonEvents) {
    if ((flags & event.flag) != 0) path->Button(event.button, event.press);
  }
}

std::int32_t GetCursorPos(POINT* point) {
  Display* display = x_display();
  const RootReading reading = read_root();
  const int root_x = reading.x;
  const int root_y = reading.y;
  // XWayland follows the pointer only over its own windows; when it leaves
  // them, it puts it on the bare root window and keeps its last place there.
  gtk_backend::LinuxSession& session = gtk_backend::session();
  session.pointer_out_of_sight = gtk_backend::on_xwayland() &&
                                 (reading.child == None || !seen_moving(session, root_x, root_y) ||
                                  held_at_clamped_edge(root_x, root_y));
  if (!reading.on_screen || session.pointer_out_of_sight) return read_screen_cast(point);
  // The program counts from the primary monitor's corner: on X11 somewhere
  // on the root; XWayland's root already counts as the compositor's layout
  // does, from the program's (0, 0).
  const gtk_backend::PixelPoint screen =
      gtk_backend::on_xwayland() ? gtk_backend::PixelPoint{root_x, root_y}
                                 : gtk_backend::screen_point_of(display, root_x, root_y);
  point->x = screen.x;
  point->y = screen.y;
  return 1;
}

bool CursorOutOfSight() { return gtk_backend::session().pointer_out_of_sight; }

const InputPaths& DesktopInputPaths() { return gtk_backend::session().paths; }

ClickPathState PrepareClickPath() {
  switch (gtk_backend::prepare_pointer()) {
    case gtk_backend::PointerPath::Readiness::Ready:
      return ClickPathState::Ready;
    case gtk_backend::PointerPath::Readiness::Pending:
      return ClickPathState::AwaitingConsent;
    case gtk_backend::PointerPath::Readiness::Failed:
    case gtk_backend::PointerPath::Readiness::Refused:
    case gtk_backend::PointerPath::Readiness::Ended:
      break;
  }
  return ClickPathState::Unavailable;
}

void ListenForClickPathBreak(std::function<void(const ClickPathBreak&)> on_break) {
  gtk_backend::session().on_click_path_break = std::move(on_break);
}

}  // namespace desktop

namespace gtk_backend {

void note_starting_pointer() {
  LinuxSession& session = gtk_backend::session();
  if (!on_xwayland() || session.first_reading) return;
  const desktop::RootReading reading = desktop::read_root();
  if (reading.on_screen) session.first_reading = std::pair{reading.x, reading.y};
}

}  // namespace gtk_backend
