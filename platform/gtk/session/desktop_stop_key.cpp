// The stop key by the way the session offers: on a desktop whose portal
// binds global shortcuts (KDE, GNOME 48), a shortcut on Escape for the
// playback's time; on a Wayland compositor with the layer shell, a surface
// that takes the keyboard; elsewhere an X grab, which on XWayland reaches
// the X11 windows alone.
#include <cstdio>
#include <optional>

#include "platform/desktop.hpp"
#include "platform/gtk/portal/portal_global_shortcuts.hpp"
#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/wayland/wayland_stop_key.hpp"

namespace desktop {
namespace {

using gtk_backend::PortalStopKey;

// The binding is asked at the first take and answered in the event pump:
// until then the key is not taken, and the holder's retakes see it bound.
// A failed binding leaves the key to the ways below for the program's run.
std::optional<StopKeyTaken> take_portal_stop_key(const std::function<void()>& on_press) {
  gtk_backend::LinuxSession& session = gtk_backend::session();
  if (!session.shortcuts_portal) return std::nullopt;
  if (session.portal_stop_key == nullptr)
    session.portal_stop_key = gtk_backend::OpenPortalStopKey();
  StopKeyTaken taken;
  switch (session.portal_stop_key->Bind(on_press)) {
    case PortalStopKey::State::Binding:
      taken.asked = true;
      return taken;
    case PortalStopKey::State::Bound:
      taken.taken = true;
      return taken;
    case PortalStopKey::State::Failed:
      break;
  }
  std::fprintf(stderr, "clickloom: Esc cannot be bound as a global shortcut: %s\n",
               session.portal_stop_key->why_not().c_str());
  session.portal_stop_key.reset();
  session.shortcuts_portal = false;
  return std::nullopt;
}

}  // namespace

StopKeyTaken TakeStopKey(std::function<void()> on_press, StopKeyFor for_whom) {
  if (std::optional<StopKeyTaken> taken = take_portal_stop_key(on_press)) return *taken;
  if (gtk_backend::wayland_stop_key_offered()) {
    GiveBackStopKey();
    StopKeyTaken taken;
    taken.taken = gtk_backend::take_wayland_stop_key(std::move(on_press));
    return taken;
  }
  // Taken again, the X grab keeps what it holds and asks again for the rest.
  return gtk_backend::take_x11_stop_key(std::move(on_press), for_whom);
}

// The portal's session closes with its shortcut, one asked but not yet
// bound included.
void GiveBackStopKey() {
  gtk_backend::session().portal_stop_key.reset();
  gtk_backend::give_back_wayland_stop_key();
  gtk_backend::give_back_x11_stop_key();
}

// A shortcut takes Esc alone, from every window. The layer shell gives a
// surface the whole keyboard or none of it: its on-demand keyboard
// (version 4) is focused on sway as it is shown, as the exclusive one is,
// and lets a click elsewhere take the keys back, Esc with them.
StopKeyReach TakenStopKeyReach() {
  if (!gtk_backend::on_xwayland() || gtk_backend::session().shortcuts_portal)
    return StopKeyReach::Everywhere;
  return gtk_backend::wayland_stop_key_offered() ? StopKeyReach::EverywhereHoldingKeyboard
                                                 : StopKeyReach::X11WindowsOnly;
}

}  // namespace desktop
