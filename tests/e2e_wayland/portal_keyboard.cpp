// The fixture's keyboard on a portal desktop: a remote-desktop session of
// the desktop portal with the keyboard alone, whose keys reach the windows
// as a person's do (and the desktop's global shortcuts with them). It says
// "ready" once the session started; then each line of standard input, an
// evdev key code, is pressed and released, and answered with "ok" or
// "failed".
//   portal_keyboard < codes
#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
// The portal's device types are bits of a mask, so 1 alone asks for a keyboard and no pointer.
constexpr guint32 kKeyboardDevice = 1;

GDBusConnection* bus = nullptr;
// Set once in main, before the first request, which subscribes to this prefix plus its own token.
std::string request_prefix;
int tokens = 0;

struct Answer {
  bool done = false;
  // Stays at 2, a failure in the portal's terms, until a Response overwrites it; a request that
  // times out is therefore handled like a refused one.
  guint32 response = 2;
  GVariant* results = nullptr;
};

// Runs only while request iterates the main context, and writes into the Answer on that function's
// stack.
void on_response(GDBusConnection*, const char*, const char*, const char*, const char*,
                 GVariant* parameters, gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  // The "@" format hands over a reference to the whole dictionary, which request must release or
  // pass on to its caller.
  g_variant_get(parameters, "(u@a{sv})", &answer->response, &answer->results);
  answer->done = true;
}

// Calls a request method (its options last, a handle token added) and
// waits up to 30 s for its Response; its results, or nothing.
GVariant* request(const char* method, const std::string& session, GVariantBuilder* options) {
  const std::string token = "keyboard" + std::to_string(++tokens);
  g_variant_builder_add(options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  Answer answer;
  // Subscribed before the call is made, because the Response can follow the reply at once and
  // would otherwise be missed. The object path is known beforehand from the sender's name and the
  // token.
  const guint subscription = g_dbus_connection_signal_subscribe(
      bus, kPortal, "org.freedesktop.portal.Request", "Response", (request_prefix + token).c_str(),
      nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_response, &answer, nullptr);
  // Each method has its own signature: CreateSession has no session yet, and Start takes a parent
  // window too, empty here. Building the tuple uses up the options, so the caller must initialise
  // the builder again before the next request.
  GVariant* parameters = session.empty() ? g_variant_new("(a{sv})", options)
                         : std::string(method) == "Start"
                             ? g_variant_new("(osa{sv})", session.c_str(), "", options)
                             : g_variant_new("(oa{sv})", session.c_str(), options);
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(bus, kPortal, kPath, kRemoteDesktop, method, parameters, nullptr,
                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (reply == nullptr) {
    std::fprintf(stderr, "%s: %s\n", method, error->message);
    g_error_free(error);
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    return nullptr;
  }
  g_variant_unref(reply);
  const gint64 until = g_get_monotonic_time() + 30 * G_TIME_SPAN_SECOND;
  while (!answer.done && g_get_monotonic_time() < until) g_main_context_iteration(nullptr, TRUE);
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  if (answer.response != 0) {
    std::fprintf(stderr, "%s answered %u\n", method, answer.response);
    if (answer.results != nullptr) g_variant_unref(answer.results);
    return nullptr;
  }
  return answer.results;
}

bool press(const std::string& session, int code) {
  // 1 presses the key and 0 releases it.
  for (guint32 state : {1u, 0u}) {
    GError* error = nullptr;
    // This method answers directly, with no Request object, so it needs no token and no wait; the
    // null builder stands for empty options.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kPortal, kPath, kRemoteDesktop, "NotifyKeyboardKeycode",
        g_variant_new("(oa{sv}iu)", session.c_str(), nullptr, code, state), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (reply == nullptr) {
      std::fprintf(stderr, "NotifyKeyboardKeycode: %s\n", error->message);
      g_error_free(error);
      return false;
    }
    g_variant_unref(reply);
  }
  return true;
}

}  // namespace

int main() {
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return 1;
  // The portal forms request paths from the unique name without its colon and with dots as
  // underscores: ":1.42" becomes "1_42", and the first request's path ends in
  // "/request/1_42/keyboard1".
  std::string sender = g_dbus_connection_get_unique_name(bus) + 1;
  std::replace(sender.begin(), sender.end(), '.', '_');
  request_prefix = std::string(kPath) + "/request/" + sender + "/";

  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&options, "{sv}", "session_handle_token",
                        g_variant_new_string("keyboard_session"));
  GVariant* created = request("CreateSession", {}, &options);
  const char* handle = nullptr;
  if (created == nullptr || !g_variant_lookup(created, "session_handle", "&s", &handle)) return 1;
  // Copied, since the lookup only borrows the text from the results.
  const std::string session = handle;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(kKeyboardDevice));
  if (request("SelectDevices", session, &options) == nullptr) return 1;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  // The devices must be selected before this, and keys are accepted only after it.
  if (request("Start", session, &options) == nullptr) return 1;
  std::cout << "ready" << std::endl;
  // A failed key is answered and the loop goes on, until standard input ends; endl flushes each
  // answer so that a reader on a pipe gets it at once.
  for (std::string line; std::getline(std::cin, line);)
    std::cout << (press(session, std::stoi(line)) ? "ok" : "failed") << std::endl;
  return 0;
}
