// The programs' own connection to the Wayland compositor, beside GTK's X11
// one: the windows stay X11 windows (through XWayland) while clicks and the
// stop key go through what the compositor offers here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_pointer;
struct wl_seat;
struct wl_shm;
struct wl_surface;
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

// One output's place in the layout, in the compositor's logical pixels.
struct OutputPlace {
  wl_output* output = nullptr;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// What a surface that takes the pointer hears of it, with surface-local
// coordinates; set while such a surface is shown.
struct PointerListener {
  void (*enter)(wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, double x,
                double y) = nullptr;
  void (*motion)(double x, double y) = nullptr;
  // A button by its evdev code (BTN_LEFT, BTN_RIGHT).
  void (*button)(std::uint32_t button, bool pressed) = nullptr;
};

struct WaylandConnection {
  wl_display* display = nullptr;
  std::string desktop;  // what the user calls the compositor: "sway", "weston"
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* virtual_pointer_manager = nullptr;
  zwlr_layer_shell_v1* layer_shell = nullptr;
  // Called for each press of the key that the keyboard map calls Escape
  // (with any modifiers) while a surface of this connection has the keyboard.
  void (*on_escape_pressed)() = nullptr;
  const PointerListener* pointer_listener = nullptr;
};

// A new connection, kept for the program's life; its events are read in the
// event pump. Nothing when the program does not run on a Wayland desktop
// (WAYLAND_DISPLAY unset, or no compositor there). The session makes the
// one the program uses (open_session).
WaylandConnection* connect_wayland();

// What the user calls the desktop: as the session names it, else as the
// compositor behind `display` (may be null) is named.
std::string desktop_name(wl_display* display);

// The current layout of the outputs: they may come and go while the program runs.
OutputLayout output_layout(const WaylandConnection& connection);
std::vector<OutputPlace> output_places(const WaylandConnection& connection);

// Sends what was asked of the compositor; false when the connection is lost.
bool flush(const WaylandConnection& connection);

}  // namespace gtk_backend
