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

// The layer shell gives a surface the whole keyboard or none of it: its
// on-demand keyboard (version 4) is focused on sway as it is shown, as the
// exclusive one is, and lets a click elsewhere take the keys back, Esc with
// them.
StopKeyReach TakenStopKeyReach() {
  if (!gtk_backend::on_xwayland()) return StopKeyReach::Everywhere;
  return gtk_backend::wayland_stop_key_offered() ? StopKeyReach::EverywhereHoldingKeyboard
                                                 : StopKeyReach::X11WindowsOnly;
}

}  // namespace desktop
