// Clicks through the desktop portal's RemoteDesktop interface, over the
// session bus: one session, opened with the user's consent at the first
// click and kept until the program ends. The session's screen-cast streams
// (one per output) give each output's place in the layout, so a point is
// sent to the stream whose area holds it, relative to that stream's corner.
//
// Every portal request answers later, by a Response signal on a Request
// object; while it is awaited the event pump runs, so the program's windows
// keep answering while the user reads the consent dialog.
#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/session/pointer_path.hpp"

namespace gtk_backend {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";

// The portal's device and source kinds, and the evdev codes of the buttons.
constexpr guint32 kPointerDevice = 2;
constexpr guint32 kMonitorSource = 1;
constexpr gint32 kLeftButtonCode = 272;   // BTN_LEFT
constexpr gint32 kRightButtonCode = 273;  // BTN_RIGHT

// A portal call that only queues a request returns at once; one that never
// returns means the portal hangs.
constexpr int kCallTimeoutMs = 5000;
// How long a request's answer may take: the setup steps answer at once, the
// consent waits for a person.
constexpr guint kSetupAnswerSeconds = 30;
constexpr guint kConsentAnswerSeconds = 300;

struct VariantDeleter {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantDeleter>;

struct ErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

struct ObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using ConnectionPtr = std::unique_ptr<GDBusConnection, ObjectDeleter>;

// The area of one output, in the layout's coordinates.
struct Stream {
  guint32 node = 0;
  gint32 x = 0;
  gint32 y = 0;
  gint32 width = 0;
  gint32 height = 0;
};

// The answer to one request: the portal's response code (0 granted, 1 the
// user refused, 2 anything else) and its results.
struct Answer {
  bool arrived = false;
  bool timed_out = false;
  bool portal_gone = false;
  guint32 response = 2;
  VariantPtr results;
};

void on_response(GDBusConnection*, const char*, const char*, const char*, const char*,
                 GVariant* parameters, gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &answer->response, &results);
  answer->results.reset(results);
  answer->arrived = true;
}

void on_portal_vanished(GDBusConnection*, const char*, gpointer data) {
  static_cast<Answer*>(data)->portal_gone = true;
}

gboolean on_answer_timeout(gpointer data) {
  static_cast<Answer*>(data)->timed_out = true;
  return G_SOURCE_REMOVE;
}

class PortalSession final : public PointerPath {
 public:
  PortalSession(ConnectionPtr bus, std::string session, std::vector<Stream> streams)
      : bus_(std::move(bus)), session_(std::move(session)), streams_(std::move(streams)) {}

  ~PortalSession() override {
    g_dbus_connection_call(bus_.get(), kPortalName, session_.c_str(),
                           "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
  }

  void MoveTo(std::int32_t x, std::int32_t y) override {
    const Stream& stream = stream_nearest(x, y);
    const double stream_x = std::clamp(x - stream.x, 0, stream.width - 1);
    const double stream_y = std::clamp(y - stream.y, 0, stream.height - 1);
    notify("NotifyPointerMotionAbsolute", g_variant_new("(oa{sv}udd)", session_.c_str(), nullptr,
                                                        stream.node, stream_x, stream_y));
  }

  void Button(int button, bool pressed) override {
    notify("NotifyPointerButton",
           g_variant_new("(oa{sv}iu)", session_.c_str(), nullptr,
                         button == 3 ? kRightButtonCode : kLeftButtonCode, pressed ? 1u : 0u));
  }

 private:
  // The stream that holds the point, else the one nearest to it (the point
  // is then put on that stream's edge, as a cursor stays on the screen).
  const Stream& stream_nearest(std::int32_t x, std::int32_t y) const {
    const Stream* nearest = &streams_.front();
    long long nearest_distance = -1;
    for (const Stream& stream : streams_) {
      const long long dx =
          x < stream.x ? stream.x - x : std::max(0, x - (stream.x + stream.width - 1));
      const long long dy =
          y < stream.y ? stream.y - y : std::max(0, y - (stream.y + stream.height - 1));
      const long long distance = dx * dx + dy * dy;
      if (nearest_distance < 0 || distance < nearest_distance) {
        nearest = &stream;
        nearest_distance = distance;
      }
    }
    return *nearest;
  }

  // Waits for the portal to take each event, so that a playback never runs
  // ahead of it. The first failure is told on standard error; a session that
  // the desktop closed fails every call.
  void notify(const char* method, GVariant* parameters) {
    GError* raw_error = nullptr;
    VariantPtr reply(g_dbus_connection_call_sync(
        bus_.get(), kPortalName, kPortalPath, kRemoteDesktop, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &raw_error));
    ErrorPtr error(raw_error);
    if (error != nullptr && !failure_told_) {
      std::fprintf(stderr, "%s: the desktop portal took no pointer event: %s\n",
                   g_get_prgname() != nullptr ? g_get_prgname() : "clickloom", error->message);
      failure_told_ = true;
    }
  }

  ConnectionPtr bus_;
  std::string session_;
  std::vector<Stream> streams_;
  bool failure_told_ = false;
};

// One request after another on the portal, each with a token of its own, as
// the portal's Request objects are named after the caller and the token.
class PortalRequests {
 public:
  explicit PortalRequests(GDBusConnection* bus) : bus_(bus) {
    std::string sender = g_dbus_connection_get_unique_name(bus) + 1;  // without the ':'
    for (char& c : sender)
      if (c == '.') c = '_';
    request_prefix_ = std::string(kPortalPath) + "/request/" + sender + "/";
  }

  std::string new_token() {
    return "clickloom_" + std::to_string(getpid()) + "_" + std::to_string(++tokens_);
  }

  // Calls `method` on `session` (none for a new one; with an empty parent
  // window for a dialog's sake) with `options` and a token of its own, and
  // waits, pumping events, for the request's answer. False with `why_not`
  // set when the call failed or no answer came.
  bool ask(const char* interface, const char* method, const std::string& session,
           bool parent_window, std::initializer_list<std::pair<const char*, GVariant*>> options,
           guint answer_seconds, Answer& answer, std::string& why_not) {
    const std::string token = new_token();
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&builder, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    for (const auto& [key, value] : options) g_variant_builder_add(&builder, "{sv}", key, value);
    GVariant* all_options = g_variant_builder_end(&builder);
    GVariant* parameters = session.empty() ? g_variant_new("(@a{sv})", all_options)
                           : parent_window
                               ? g_variant_new("(os@a{sv})", session.c_str(), "", all_options)
                               : g_variant_new("(o@a{sv})", session.c_str(), all_options);
    const std::string request_path = request_prefix_ + token;
    const guint subscription = g_dbus_connection_signal_subscribe(
        bus_, kPortalName, "org.freedesktop.portal.Request", "Response", request_path.c_str(),
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_response, &answer, nullptr);
    GError* raw_error = nullptr;
    VariantPtr reply(g_dbus_connection_call_sync(
        bus_, kPortalName, kPortalPath, interface, method, parameters, G_VARIANT_TYPE("(o)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &raw_error));
    ErrorPtr error(raw_error);
    if (error == nullptr) {
      // A portal that ends while it is asked answers nothing.
      const guint watch =
          g_bus_watch_name_on_connection(bus_, kPortalName, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                         on_portal_vanished, &answer, nullptr);
      const guint timeout = g_timeout_add_seconds(answer_seconds, on_answer_timeout, &answer);
      while (!answer.arrived && !answer.timed_out && !answer.portal_gone)
        g_main_context_iteration(nullptr, TRUE);
      if (!answer.timed_out) g_source_remove(timeout);
      g_bus_unwatch_name(watch);
    }
    g_dbus_connection_signal_unsubscribe(bus_, subscription);
    if (error != nullptr) {
      why_not = refusal(*error, interface, method);
      return false;
    }
    if (answer.portal_gone && !answer.arrived) {
      why_not = std::string("the desktop portal stopped before it answered ") + method;
      return false;
    }
    if (!answer.arrived) {
      why_not = std::string("the desktop portal gave no answer to ") + method + " within " +
                std::to_string(answer_seconds) + " seconds";
      return false;
    }
    if (answer.response != 0) {
      why_not = answer.response == 1
                    ? std::string("the remote-desktop access was refused (") + method + ")"
                    : std::string("the desktop portal could not ") + method;
      return false;
    }
    return true;
  }

 private:
  static std::string refusal(const GError& error, const char* interface, const char* method) {
    if (g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
        g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
      return "no desktop portal runs on this session (xdg-desktop-portal)";
    if (g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
        g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD))
      return std::string("the desktop portal offers no ") + interface;
    return std::string("the desktop portal refused ") + interface + "." + method + ": " +
           error.message;
  }

  GDBusConnection* bus_;
  std::string request_prefix_;
  unsigned tokens_ = 0;
};

// The streams of a started session: each one's node and its area, from the
// results' "streams" (a(ua{sv})).
std::vector<Stream> streams_of(GVariant* results) {
  std::vector<Stream> streams;
  VariantPtr list(g_variant_lookup_value(results, "streams", G_VARIANT_TYPE("a(ua{sv})")));
  if (list == nullptr) return streams;
  GVariantIter iter;
  g_variant_iter_init(&iter, list.get());
  guint32 node = 0;
  GVariant* raw_properties = nullptr;
  while (g_variant_iter_next(&iter, "(u@a{sv})", &node, &raw_properties)) {
    VariantPtr properties(raw_properties);
    Stream stream{node};
    g_variant_lookup(properties.get(), "position", "(ii)", &stream.x, &stream.y);
    if (g_variant_lookup(properties.get(), "size", "(ii)", &stream.width, &stream.height) &&
        stream.width > 0 && stream.height > 0)
      streams.push_back(stream);
  }
  return streams;
}

}  // namespace

std::unique_ptr<PointerPath> OpenRemoteDesktopPortal(std::string& why_not) {
  GError* raw_error = nullptr;
  ConnectionPtr bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
  ErrorPtr error(raw_error);
  if (bus == nullptr) {
    why_not = std::string("there is no session bus to reach the desktop portal: ") + error->message;
    return nullptr;
  }
  PortalRequests requests(bus.get());

  Answer created;
  if (!requests.ask(kRemoteDesktop, "CreateSession", "", false,
                    {{"session_handle_token", g_variant_new_string(requests.new_token().c_str())}},
                    kSetupAnswerSeconds, created, why_not))
    return nullptr;
  const char* session_handle = nullptr;
  if (!g_variant_lookup(created.results.get(), "session_handle", "&s", &session_handle)) {
    why_not = "the desktop portal opened no remote-desktop session";
    return nullptr;
  }
  const std::string session = session_handle;

  Answer devices;
  Answer sources;
  Answer started;
  if (!requests.ask(kRemoteDesktop, "SelectDevices", session, false,
                    {{"types", g_variant_new_uint32(kPointerDevice)}}, kSetupAnswerSeconds, devices,
                    why_not) ||
      !requests.ask(kScreenCast, "SelectSources", session, false,
                    {{"types", g_variant_new_uint32(kMonitorSource)},
                     {"multiple", g_variant_new_boolean(TRUE)}},
                    kSetupAnswerSeconds, sources, why_not) ||
      !requests.ask(kRemoteDesktop, "Start", session, true, {}, kConsentAnswerSeconds, started,
                    why_not))
    return nullptr;
  guint32 granted = 0;
  g_variant_lookup(started.results.get(), "devices", "u", &granted);
  if ((granted & kPointerDevice) == 0) {
    why_not = "the remote-desktop access was given without the pointer";
    return nullptr;
  }
  std::vector<Stream> streams = streams_of(started.results.get());
  if (streams.empty()) {
    why_not = "the remote-desktop session shares no screen to place the pointer on";
    return nullptr;
  }
  return std::make_unique<PortalSession>(std::move(bus), session, std::move(streams));
}

}  // namespace gtk_backend
