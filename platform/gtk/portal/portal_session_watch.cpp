/*
 * Turns three signs of a session's end into one callback: the session's Closed signal, the
 * portal's name losing its owner, and the same for the backend's name. The static handlers get the
 * object back from their data pointer and pass a reason to ended, which lets only the first
 * through. The destructor takes back the registrations, as they hold a bare pointer to the object.
 */
#include "platform/gtk/portal/portal_session_watch.hpp"

#include <utility>

namespace gtk_backend {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";

}  // namespace

// The connection is kept without a reference of its own, so it must outlive the watch, whose
// destructor still uses it.
PortalSessionWatch::PortalSessionWatch(GDBusConnection* bus, const std::string& session,
                                       const std::string& backend_name,
                                       std::function<void(std::string)> on_end)
    : bus_(bus), on_end_(std::move(on_end)) {
  // The object path filters the signal, so the closing of another session is not taken for this
  // one's.
  closed_ = g_dbus_connection_signal_subscribe(bus_, kPortalName, "org.freedesktop.portal.Session",
                                               "Closed", session.c_str(), nullptr,
                                               G_DBUS_SIGNAL_FLAGS_NONE, on_closed, this, nullptr);
  portal_watch_ = g_bus_watch_name_on_connection(bus_, kPortalName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                 nullptr, on_portal_gone, this, nullptr);
  if (!backend_name.empty()) {
    backend_watch_ =
        g_bus_watch_name_on_connection(bus_, backend_name.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       on_backend_seen, on_backend_gone, this, nullptr);
  }
}

PortalSessionWatch::~PortalSessionWatch() {
  if (closed_ != 0) g_dbus_connection_signal_unsubscribe(bus_, closed_);
  if (portal_watch_ != 0) g_bus_unwatch_name(portal_watch_);
  // Still 0 when the backend's name was empty and no watch was made.
  if (backend_watch_ != 0) g_bus_unwatch_name(backend_watch_);
}

// Once: whatever comes first is the reason; the owner then ends the watch.
void PortalSessionWatch::ended(std::string why) {
  if (!on_end_) return;
  // on_end_ is emptied before the call and the callback runs from a temporary, so it may destroy
  // this watch: no member is touched afterwards.
  std::exchange(on_end_, nullptr)(std::move(why));
}

void PortalSessionWatch::on_closed(GDBusConnection*, const char*, const char*, const char*,
                                   const char*, GVariant*, gpointer data) {
  static_cast<PortalSessionWatch*>(data)->ended("the desktop closed the remote-desktop session");
}

void PortalSessionWatch::on_portal_gone(GDBusConnection*, const char*, gpointer data) {
  static_cast<PortalSessionWatch*>(data)->ended(
      "the desktop portal (xdg-desktop-portal) left the session");
}

void PortalSessionWatch::on_backend_seen(GDBusConnection*, const char*, const char*,
                                         gpointer data) {
  static_cast<PortalSessionWatch*>(data)->backend_seen_ = true;
}

void PortalSessionWatch::on_backend_gone(GDBusConnection*, const char* name, gpointer data) {
  auto* watch = static_cast<PortalSessionWatch*>(data);
  // GLib also reports a name that has no owner when the watch begins. In the sequence gone, seen,
  // gone, only the last one ends the session.
  if (watch->backend_seen_)
    watch->ended(std::string("the desktop's portal backend (") + name + ") left the session");
}

}  // namespace gtk_backend
