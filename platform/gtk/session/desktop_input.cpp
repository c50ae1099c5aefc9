// The cursor and the mouse buttons, through the click path of the session
// (XTest on X11; on Wayland what the compositor offers).
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <optional>
#include <utility>

#include "platform/desktop.hpp"
#include "platform/gtk/session/click_path.hpp"
#include "platform/gtk/wayland/wayland_connection.hpp"
#include "platform/gtk/wayland/wayland_stop_key.hpp"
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

bool pointer_out_of_sight = false;

// XWayland starts with the pointer in the middle of its screen and learns
// where it is only when it comes over an X11 window: until a reading differs
// from the one taken as the program started, it may be a place the pointer
// never was.
std::optional<std::pair<int, int>> starting_reading;
bool moved_since_start = false;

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

bool seen_moving(int x, int y) {
  if (!starting_reading) {
    starting_reading = std::pair{x, y};
  } else if (*starting_reading != std::pair{x, y}) {
    moved_since_start = true;
  }
  return moved_since_start;
}

// XWayland's root has no negative side: over an output left of or above the
// primary one it holds the pointer at the root's edge, where the number
// would be wrong. Outputs that reach there make an edge reading unknown.
bool held_at_clamped_edge(int x, int y) {
  if (x > 0 && y > 0) return false;
  const gtk_backend::OutputLayout layout = gtk_backend::output_layout();
  return (x <= 0 && layout.left < 0) || (y <= 0 && layout.top < 0);
}

std::string stop_way() {
  if (!gtk_backend::on_xwayland()) return "Esc, taken from the whole X display";
  if (gtk_backend::wayland_stop_key_offered()) return "Esc, taken by a layer-shell surface";
  return "Esc from X11 windows only; elsewhere clickloom --stop";
}

InputPaths find_input_paths() {
  InputPaths paths;
  const gtk_backend::ClickPath& clicks = gtk_backend::click_path();
  paths.clicks = clicks.name;
  paths.no_clicks = clicks.why_not;
  paths.stop = stop_way();
  if (!gtk_backend::on_xwayland()) {
    paths.session = "X11";
    paths.pointer = "everywhere";
  } else {
    const gtk_backend::WaylandConnection* connection = gtk_backend::wayland_session();
    paths.session = "Wayland (" +
                    (connection != nullptr ? connection->desktop : std::string("unreachable")) +
                    ")";
    paths.pointer = "over X11 windows only; elsewhere it shows that it cannot";
  }
  return paths;
}

}  // namespace

std::int32_t SetCursorPos(std::int32_t x, std::int32_t y) {
  gtk_backend::PointerPath* path = gtk_backend::click_path().path;
  if (path == nullptr) return 0;
  path->MoveTo(x, y);
  return 1;
}

// Pure button events at the cursor's position: dx and dy move nothing.
void mouse_event(std::uint32_t flags, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t) {
  gtk_backend::PointerPath* path = gtk_backend::click_path().path;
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
  pointer_out_of_sight =
      gtk_backend::on_xwayland() && (reading.child == None || !seen_moving(root_x, root_y) ||
                                     held_at_clamped_edge(root_x, root_y));
  if (!reading.on_screen || pointer_out_of_sight) return 0;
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

bool CursorOutOfSight() { return pointer_out_of_sight; }

}  // namespace desktop

namespace gtk_backend {

void note_starting_pointer() {
  if (!on_xwayland() || desktop::starting_reading) return;
  const desktop::RootReading reading = desktop::read_root();
  if (reading.on_screen) desktop::starting_reading = std::pair{reading.x, reading.y};
}

}  // namespace gtk_backend

namespace desktop {

const InputPaths& DesktopInputPaths() {
  static const InputPaths paths = find_input_paths();
  return paths;
}

}  // namespace desktop
