// The stop key on a Wayland compositor that offers the layer shell: an
// invisible surface of one transparent pixel, above every window, that takes
// the keyboard from all programs while a playback runs.
#pragma once

#include <functional>

namespace gtk_backend {

// The compositor offers the layer shell, so the stop key is taken this way.
bool wayland_stop_key_offered();
// Takes Esc from the whole desktop; false when the surface could not get the keyboard.
bool take_wayland_stop_key(std::function<void()> on_press);
void give_back_wayland_stop_key();

}  // namespace gtk_backend
