#include "platform/gtk/wayland/wayland_click_watch.hpp"

#include <gdk/gdk.h>

#include <memory>

#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/wayland/wayland_overlay.hpp"

namespace gtk_backend {
namespace {

OverlayClickWatch& click_watch() { return session().click_watch; }

// The windows stay X11 windows, whose root counts as the layout does.
bool on_own_window(std::int32_t x, std::int32_t y) {
  GList* windows = gdk_screen_get_toplevel_windows(gdk_screen_get_default());
  bool own = false;
  for (GList* item = windows; item != nullptr && !own; item = item->next) {
    auto* window = static_cast<GdkWindow*>(item->data);
    // GDK also knows other programs' windows, as foreign ones.
    if (gdk_window_get_window_type(window) == GDK_WINDOW_FOREIGN ||
        !gdk_window_is_visible(window)) {
      continue;
    }
    GdkRectangle frame;
    gdk_window_get_frame_extents(window, &frame);
    own = x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height;
  }
  g_list_free(windows);
  return own;
}

void tell(const OverlayClick& click) {
  desktop::MouseButtonPress press;
  press.button = click.button == 3 ? desktop::MouseButtonPress::Button::Right
                                   : desktop::MouseButtonPress::Button::Left;
  press.point = {click.x, click.y};
  press.on_own_window = on_own_window(click.x, click.y);
  const auto on_press = click_watch().on_press;  // it may end the watch
  if (on_press) on_press(press);
}

// Sent on once the user's button is up again: the window below gets the
// whole click, its press and its release, at the press's point.
void send_on(const OverlayClick& click) {
  PointerOverlay* overlay = click_watch().overlay.get();
  if (overlay == nullptr || prepare_pointer() != PointerPath::Readiness::Ready) return;
  PointerPath* path = session().pointer.get();
  overlay->LetThrough([&] {
    path->MoveTo(click.x, click.y);
    path->Button(click.button, true);
    path->Button(click.button, false);
  });
}

}  // namespace

bool watch_clicks_through_overlay(std::function<void(const desktop::MouseButtonPress&)> on_press) {
  OverlayClickWatch& watch = click_watch();
  if (!watch.overlay) {
    // A path still asking the desktop's consent passes no click on until it has it.
    if (!PointerOverlay::Offered() || prepare_pointer() == PointerPath::Readiness::Failed) {
      return false;
    }
    OverlayHandlers handlers;
    handlers.on_press = tell;
    handlers.on_release = send_on;
    handlers.on_closed = [] { click_watch().overlay.reset(); };
    watch.overlay = PointerOverlay::Open(std::move(handlers));
    if (!watch.overlay) return false;
  }
  watch.on_press = std::move(on_press);
  return true;
}

void stop_watching_clicks_through_overlay() {
  OverlayClickWatch& watch = click_watch();
  watch.on_press = nullptr;
  watch.overlay.reset();
}

}  // namespace gtk_backend
