// The user's clicks watched on a Wayland desktop with the layer shell: the
// overlay takes each, tells it, and sends it on through the session's click
// path to whatever lies below at the same point.
#pragma once

#include <functional>

#include "platform/desktop.hpp"

namespace gtk_backend {

// False where no overlay can be laid or no click path sends a click on.
bool watch_clicks_through_overlay(std::function<void(const desktop::MouseButtonPress&)> on_press);
void stop_watching_clicks_through_overlay();

}  // namespace gtk_backend
