// What ends a started remote-desktop session from the desktop's side: the
// portal's Session.Closed (GNOME sends it when the screen locks or
// blanks), and the portal or its desktop's backend leaving the session bus.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

namespace gtk_backend {

class PortalSessionWatch {
 public:
  // Watches `session` (an object path of the portal) and, where it is
  // known, the bus name of the backend that serves it; `on_end` runs once,
  // in the event pump, with the reason for the user.
  PortalSessionWatch(GDBusConnection* bus, const std::string& session,
                     const std::string& backend_name, std::function<void(std::string)> on_end);
  ~PortalSessionWatch();
  PortalSessionWatch(const PortalSessionWatch&) = delete;
  PortalSessionWatch& operator=(const PortalSessionWatch&) = delete;

 private:
  void ended(std::string why);
  static void on_closed(GDBusConnection*, const char*, const char*, const char*, const char*,
                        GVariant*, gpointer data);
  static void on_portal_gone(GDBusConnection*, const char*, gpointer data);
  static void on_backend_seen(GDBusConnection*, const char*, const char*, gpointer data);
  static void on_backend_gone(GDBusConnection*, const char*, gpointer data);

  GDBusConnection* bus_;
  std::function<void(std::string)> on_end_;
  guint closed_ = 0;
  guint portal_watch_ = 0;
  guint backend_watch_ = 0;
  // The portal has just answered Start, so its name's end counts at once; a
  // backend named in its file but not the one serving has no owner from the
  // start, so its name counts once it was seen owned.
  bool backend_seen_ = false;
};

}  // namespace gtk_backend
