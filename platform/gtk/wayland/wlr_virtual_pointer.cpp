// Clicks through the wlroots virtual pointer (sway and other wlroots
// compositors): a pointer device of the program's own, moved in absolute
// coordinates over the whole layout of outputs, so every program sees its
// events as real input.
#include <glib.h>
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>

#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/wayland/wayland_connection.hpp"
#include "virtual_pointer-client-protocol.h"

namespace gtk_backend {
namespace {

std::uint32_t milliseconds_now() {
  return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000);
}

gboolean dispatch_pending(gpointer display) {
  wl_display_dispatch_pending(static_cast<wl_display*>(display));
  return G_SOURCE_REMOVE;
}

// Waits until the compositor has handled every request sent so far: a
// compositor that sees the program's connection close drops what it had not
// read yet, so the last click of a playback could be lost when the program
// ends right after it. Only the answer's own queue is dispatched here; any
// other event read on the way is handled in the event pump, as always.
void wait_until_handled(wl_display* display) {
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  wl_callback* answer = wl_display_sync(wrapper);
  bool handled = false;
  static constexpr wl_callback_listener kListener = {
      [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(answer, &kListener, &handled);
  while (!handled && wl_display_dispatch_queue(display, queue) >= 0) {
  }
  wl_callback_destroy(answer);
  wl_proxy_wrapper_destroy(wrapper);
  wl_event_queue_destroy(queue);
  g_idle_add(dispatch_pending, display);
}

// The device is made at the first move, not when the path is chosen: sway
// 1.7 falls over when a virtual pointer goes away the moment it has come
// (as it would after `clickloom --check`).
class VirtualPointer final : public PointerPath {
 public:
  explicit VirtualPointer(WaylandConnection& connection) : connection_(connection) {}
  ~VirtualPointer() override {
    if (pointer_ == nullptr) return;
    zwlr_virtual_pointer_v1_destroy(pointer_);
    flush(connection_);
  }

  // The program's (0, 0) is the layout's origin, the top left of the
  // primary output; the pointer's extent is the box around all outputs,
  // which may reach left of or above it.
  void MoveTo(std::int32_t x, std::int32_t y) override {
    const OutputLayout layout = output_layout(connection_);
    if (layout.width <= 0 || layout.height <= 0) return;
    const auto along = [](std::int32_t at, std::int32_t start, std::int32_t extent) {
      return static_cast<std::uint32_t>(std::clamp(at - start, 0, extent - 1));
    };
    zwlr_virtual_pointer_v1_motion_absolute(
        device(), milliseconds_now(), along(x, layout.left, layout.width),
        along(y, layout.top, layout.height), static_cast<std::uint32_t>(layout.width),
        static_cast<std::uint32_t>(layout.height));
    zwlr_virtual_pointer_v1_frame(device());
    flush(connection_);
  }

  void Button(int button, bool pressed) override {
    zwlr_virtual_pointer_v1_button(
        device(), milliseconds_now(), button == 3 ? BTN_RIGHT : BTN_LEFT,
        pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(device());
    wait_until_handled(connection_.display);
  }

 private:
  // On the compositor's own seat (null: the one it chose).
  zwlr_virtual_pointer_v1* device() {
    if (pointer_ == nullptr) {
      pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
          connection_.virtual_pointer_manager, nullptr);
    }
    return pointer_;
  }

  WaylandConnection& connection_;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

}  // namespace

std::unique_ptr<PointerPath> OpenVirtualPointer(WaylandConnection& connection) {
  if (connection.virtual_pointer_manager == nullptr) return nullptr;
  return std::make_unique<VirtualPointer>(connection);
}

}  // namespace gtk_backend
