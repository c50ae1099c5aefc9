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
    flush(connection_);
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
