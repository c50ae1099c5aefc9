// Picking a point where XWayland cannot see the pointer: the overlay on
// every output takes the next click and gives its point; neither the press
// nor its release reaches a program. Esc (by the keyboard map) cancels.
#include <glib.h>

#include <optional>

#include "platform/desktop.hpp"
#include "platform/gtk/wayland/wayland_overlay.hpp"

namespace desktop {

PointPick PickPoint(POINT* point) {
  std::optional<gtk_backend::OverlayClick> pressed;
  bool done = false;
  gtk_backend::OverlayHandlers handlers;
  handlers.on_press = [&pressed](const gtk_backend::OverlayClick& click) { pressed = click; };
  // Ended at the release, which would otherwise reach the window below.
  handlers.on_release = [&done](const gtk_backend::OverlayClick&) { done = true; };
  handlers.on_escape = [&done, &pressed] {
    pressed.reset();
    done = true;
  };
  handlers.on_closed = [&done, &pressed] {
    pressed.reset();
    done = true;
  };
  const std::unique_ptr<gtk_backend::PointerOverlay> overlay =
      gtk_backend::PointerOverlay::Open(std::move(handlers));
  if (!overlay) return PointPick::Unavailable;
  while (!done) g_main_context_iteration(nullptr, TRUE);
  if (!pressed) return PointPick::Cancelled;
  *point = {pressed->x, pressed->y};
  return PointPick::Picked;
}

}  // namespace desktop
