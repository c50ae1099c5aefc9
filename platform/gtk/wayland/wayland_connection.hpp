// The programs' own connection to the Wayland compositor, beside GTK's X11
// one: the windows stay X11 windows (through XWayland) while clicks and the
// stop key go through what the compositor offers here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_seat;
struct wl_shm;
struct zwlr_layer_shell_v1;
struct zwlr_virtual_pointer_manager_v1;

namespace gtk_backend {

// The box around every output, in the compositor's logical pixels.
struct OutputLayout {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct WaylandConnection {
  wl_display* display = nullptr;
  std::string desktop;  // what the user calls the compositor: "sway", "weston"
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* virtual_pointer_manager = nullptr;
  zwlr_layer_shell_v1* layer_shell = nullptr;
  // Called with the evdev code of each key pressed while a surface of this
  // connection has the keyboard.
  void (*on_key_pressed)(std::uint32_t key) = nullptr;
};

// The connection, made on the first call and kept for the program's life;
// its events are read in the event pump. Nothing when the program does not
// run on a Wayland desktop (WAYLAND_DISPLAY unset, or no compositor there).
WaylandConnection* wayland_connection();

// What the user calls the desktop: as the session names it, else as the
// compositor behind `display` (may be null) is named.
std::string desktop_name(wl_display* display);

// The current layout of the outputs: they may come and go while the program runs.
OutputLayout output_layout();
// Each output's own area, in the same coordinates.
std::vector<OutputLayout> output_areas();

// Sends what was asked of the compositor; false when the connection is lost.
bool flush(const WaylandConnection& connection);

}  // namespace gtk_backend
