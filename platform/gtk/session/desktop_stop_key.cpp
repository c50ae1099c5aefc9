// The stop key by the way the session offers: on a Wayland compositor with
// the layer shell, a surface that takes the keyboard; elsewhere an X grab,
// which on XWayland reaches the X11 windows alone.
#include "platform/desktop.hpp"
#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/wayland/wayland_stop_key.hpp"

namespace desktop {

StopKeyTaken TakeStopKey(std::function<void()> on_press, StopKeyFor for_whom) {
  if (gtk_backend::wayland_stop_key_offered()) {
    GiveBackStopKey();
    StopKeyTaken taken;
    taken.taken = gtk_backend::take_wayland_stop_key(std::move(on_press));
    return taken;
  }
  // Taken again, the X grab keeps what it holds and asks again for the rest.
  return gtk_backend::take_x11_stop_key(std::move(on_press), for_whom);
}

void GiveBackStopKey() {
  gtk_backend::give_back_wayland_stop_key();
  gtk_backend::give_back_x11_stop_key();
}

StopKeyReach TakenStopKeyReach() {
  const bool x_grab_on_wayland =
      gtk_backend::on_xwayland() && !gtk_backend::wayland_stop_key_offered();
  return x_grab_on_wayland ? StopKeyReach::X11WindowsOnly : StopKeyReach::Everywhere;
}

}  // namespace desktop
