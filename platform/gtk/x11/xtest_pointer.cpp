// Clicks through XTest on an X11 session, so that every X client takes the
// events as real input.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/x11/x11_screen_origin.hpp"

namespace gtk_backend {
namespace {

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

class XTestPointer final : public PointerPath {
 public:
  void MoveTo(std::int32_t x, std::int32_t y) override {
    Display* display = x_display();
    const PixelPoint root = root_point_of(display, x, y);
    XTestFakeMotionEvent(display, DefaultScreen(display), root.x, root.y, CurrentTime);
    XFlush(display);
  }
  void Button(int button, bool pressed) override {
    Display* display = x_display();
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), pressed ? True : False,
                         CurrentTime);
    XFlush(display);
  }
};

}  // namespace

std::unique_ptr<PointerPath> OpenXTestPointer() { return std::make_unique<XTestPointer>(); }

}  // namespace gtk_backend
