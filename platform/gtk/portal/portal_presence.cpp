#include "platform/gtk/portal/portal_presence.hpp"

#include <gio/gio.h>

#include <memory>
#include <optional>

#include "platform/gtk/portal/portal_chain.hpp"

namespace gtk_backend {
namespace {

// A portal tells its interfaces at once; --check answers within a second.
constexpr int kProbeTimeoutMs = 700;

// The portal serves each desktop by the backends made for it: a backend's
// description names its interfaces and the desktops it is used in
// (XDG_CURRENT_DESKTOP). Where none with the interface is made for this
// desktop, the portal may still offer the interface through another
// desktop's backend, which then opens no session (on weston, say).
// The backend's bus name where its description gives one; nothing where no
// backend serves here.
std::optional<std::string> backend_for_this_desktop(const char* backend_interface) {
  const char* desktops = g_getenv("XDG_CURRENT_DESKTOP");
  const char* folder = g_getenv("XDG_DESKTOP_PORTAL_DIR");
  if (folder == nullptr) folder = "/usr/share/xdg-desktop-portal/portals";
  GDir* dir = g_dir_open(folder, 0, nullptr);
  // Described elsewhere: the portal's own answer decides.
  if (dir == nullptr) return std::string();
  std::unique_ptr<gchar*, decltype(&g_strfreev)> ours(
      g_strsplit(desktops != nullptr ? desktops : "", ":", -1), g_strfreev);
  bool found = false;
  std::string bus_name;
  for (const char* name = nullptr; !found && (name = g_dir_read_name(dir)) != nullptr;) {
    if (!g_str_has_suffix(name, ".portal")) continue;
    std::unique_ptr<gchar, decltype(&g_free)> path(g_build_filename(folder, name, nullptr), g_free);
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> backend(g_key_file_new(),
                                                                  g_key_file_free);
    if (!g_key_file_load_from_file(backend.get(), path.get(), G_KEY_FILE_NONE, nullptr)) continue;
    std::unique_ptr<gchar*, decltype(&g_strfreev)> interfaces(
        g_key_file_get_string_list(backend.get(), "portal", "Interfaces", nullptr, nullptr),
        g_strfreev);
    std::unique_ptr<gchar*, decltype(&g_strfreev)> used_in(
        g_key_file_get_string_list(backend.get(), "portal", "UseIn", nullptr, nullptr), g_strfreev);
    if (interfaces == nullptr || used_in == nullptr ||
        !g_strv_contains(interfaces.get(), backend_interface))
      continue;
    for (gchar** desktop = ours.get(); !found && *desktop != nullptr; ++desktop)
      for (gchar** use = used_in.get(); !found && *use != nullptr; ++use)
        found = **desktop != '\0' && g_ascii_strcasecmp(*desktop, *use) == 0;
    if (found) {
      std::unique_ptr<gchar, decltype(&g_free)> name_on_bus(
          g_key_file_get_string(backend.get(), "portal", "DBusName", nullptr), g_free);
      if (name_on_bus != nullptr) bus_name = name_on_bus.get();
    }
  }
  g_dir_close(dir);
  if (!found) return std::nullopt;
  return bus_name;
}

}  // namespace

PortalPresence FindPortalInterface(const char* interface, const char* backend_interface,
                                   const char* what) {
  const std::optional<std::string> backend = backend_for_this_desktop(backend_interface);
  if (!backend)
    return {false, std::string("the desktop portal has no ") + what + " backend for this desktop"};
  GError* raw_error = nullptr;
  ConnectionPtr bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
  ErrorPtr error(raw_error);
  if (bus == nullptr) {
    return {false,
            std::string("there is no session bus to reach the desktop portal: ") + error->message};
  }
  // The portal tells its interfaces' versions without any session; the bus
  // starts it first where it does not run yet.
  raw_error = nullptr;
  const VariantPtr version(g_dbus_connection_call_sync(
      bus.get(), kPortalName, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", interface, "version"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
      kProbeTimeoutMs, nullptr, &raw_error));
  error.reset(raw_error);
  if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
    return {true, {}, 0, *backend};
  if (error == nullptr) {
    PortalPresence presence{true, {}, 0, *backend};
    GVariant* raw_value = nullptr;
    g_variant_get(version.get(), "(v)", &raw_value);
    const VariantPtr value(raw_value);
    if (value != nullptr && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32))
      presence.version = g_variant_get_uint32(value.get());
    return presence;
  }
  if (g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
      g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
    return {false, portal_refusal(*error, interface, "Get")};
  return {false, std::string("the desktop portal offers no ") + interface};
}

}  // namespace gtk_backend
