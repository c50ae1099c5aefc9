/*
 * Holds the keyboard through a 1x1 surface on the overlay layer and passes Esc presses to one
 * callback. Taking it needs two commits: the first, without a buffer, brings the configure event,
 * and the second attaches the pixel that shows the surface. The state lives in the session, so the
 * listener, the connection's Esc hook and the give-back all work on one StopSurface. The hook is
 * set only after both round trips succeed; a failure before that destroys what was made.
 */
#include "platform/gtk/wayland/wayland_stop_key.hpp"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "layer_shell-client-protocol.h"
#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/wayland/wayland_connection.hpp"

namespace gtk_backend {
namespace {

constexpr std::uint32_t kExclusiveKeyboard = 1;  // zwlr_layer_surface_v1 keyboard_interactivity
constexpr std::uint32_t kAnchorTopLeft = 1 | 4;  // anchor: top | left

using StopSurface = WaylandStopSurface;

StopSurface& stop_surface() { return session().wayland_stop_key; }

void configure(void* data, zwlr_layer_surface_v1* layer_surface, std::uint32_t serial,
               std::uint32_t, std::uint32_t) {
  // The layer shell wants this acknowledgement before the commit that attaches a buffer; the flag
  // tells the taker that it may go on.
  zwlr_layer_surface_v1_ack_configure(layer_surface, serial);
  static_cast<StopSurface*>(data)->configured = true;
}
void closed(void* data, zwlr_layer_surface_v1*) { static_cast<StopSurface*>(data)->closed = true; }
const zwlr_layer_surface_v1_listener kLayerSurfaceListener = {configure, closed};

void on_escape_pressed() {
  StopSurface& stop = stop_surface();
  if (!stop.on_press) return;
  // Giving the key back resets the StopSurface, which would destroy the stored function in the
  // middle of its own call, so a copy is run.
  const std::function<void()> on_press = stop.on_press;  // it may give the key back
  on_press();
}

// One transparent ARGB pixel: a surface is shown, and so may take the
// keyboard, only once it has a buffer.
wl_buffer* transparent_pixel(wl_shm* shm) {
  const int fd = memfd_create("clickloom-stop-key", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  wl_buffer* buffer = nullptr;
  if (ftruncate(fd, 4) == 0) {  // a new file's bytes are zero: a clear pixel
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, 4);
    // Offset 0, width 1, height 1, stride 4: one pixel of four bytes fills the pool exactly. The
    // buffer keeps the memory alive after the pool and descriptor go.
    buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
  }
  close(fd);
  return buffer;
}

// Copes with a half-built surface by skipping null members. The layer surface goes before the
// wl_surface it gives a role to, and the reset makes a second call harmless.
void destroy(StopSurface& stop) {
  if (stop.layer_surface != nullptr) zwlr_layer_surface_v1_destroy(stop.layer_surface);
  if (stop.surface != nullptr) wl_surface_destroy(stop.surface);
  if (stop.buffer != nullptr) wl_buffer_destroy(stop.buffer);
  stop = StopSurface{};
}

}  // namespace

bool wayland_stop_key_offered() {
  const WaylandConnection* connection = wayland_session();
  return connection != nullptr && connection->layer_shell != nullptr &&
         connection->compositor != nullptr && connection->shm != nullptr &&
         connection->seat != nullptr;
}

bool take_wayland_stop_key(std::function<void()> on_press) {
  give_back_wayland_stop_key();
  if (!wayland_stop_key_offered()) return false;
  WaylandConnection& connection = *wayland_session();
  StopSurface& stop = stop_surface();
  stop.buffer = transparent_pixel(connection.shm);
  if (stop.buffer == nullptr) return false;
  stop.surface = wl_compositor_create_surface(connection.compositor);
  // An empty input region: the pixel takes the keyboard, never a click.
  wl_region* nowhere = wl_compositor_create_region(connection.compositor);
  wl_surface_set_input_region(stop.surface, nowhere);
  wl_region_destroy(nowhere);
  stop.layer_surface = zwlr_layer_shell_v1_get_layer_surface(
      connection.layer_shell, stop.surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
      "clickloom-stop-key");
  // The listener keeps this address, so the StopSurface must stay in place while the layer surface
  // lives.
  zwlr_layer_surface_v1_add_listener(stop.layer_surface, &kLayerSurfaceListener, &stop);
  zwlr_layer_surface_v1_set_size(stop.layer_surface, 1, 1);
  zwlr_layer_surface_v1_set_anchor(stop.layer_surface, kAnchorTopLeft);
  zwlr_layer_surface_v1_set_keyboard_interactivity(stop.layer_surface, kExclusiveKeyboard);
  wl_surface_commit(stop.surface);
  // The compositor answers the first commit with the surface's size.
  if (wl_display_roundtrip(connection.display) < 0 || !stop.configured || stop.closed) {
    destroy(stop);
    return false;
  }
  wl_surface_attach(stop.surface, stop.buffer, 0, 0);
  wl_surface_commit(stop.surface);
  if (wl_display_roundtrip(connection.display) < 0) {
    destroy(stop);
    return false;
  }
  stop.on_press = std::move(on_press);
  connection.on_escape_pressed = on_escape_pressed;
  return true;
}

void give_back_wayland_stop_key() {
  StopSurface& stop = stop_surface();
  // No surface means nothing was taken, so the connection, which may be null then, is not touched.
  if (stop.surface == nullptr) return;
  destroy(stop);
  WaylandConnection& connection = *wayland_session();
  connection.on_escape_pressed = nullptr;
  flush(connection);
}

}  // namespace gtk_backend
