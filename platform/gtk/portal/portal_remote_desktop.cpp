// Clicks through the desktop portal's RemoteDesktop interface, over the
// session bus: one session, opened with the user's consent when the first
// playback clicks and kept until the program ends. Where the portal hands
// over an emulated-input connection (ConnectToEIS) and the system has
// libei, the clicks go through libei's device and no screen is cast.
// Elsewhere the session's screen-cast streams (one per output) give each
// output's place in the layout, so a point is sent to the stream whose area
// holds it, relative to that stream's corner.
//
// Opening the session is a chain of requests on the GLib main loop, as a
// table of steps: each step's call returns a Request object at once, and
// its Response signal, read by the event pump like any window event, runs
// the next step. Nothing here waits for an answer, so the windows keep
// answering, a second playback only finds the chain pending, and a stop
// ends the playback's wait at any moment. Each step may be cancelled: its
// call by a GCancellable, its Request by Request.Close.
#include "platform/gtk/portal/portal_remote_desktop.hpp"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/ei/ei_pointer.hpp"
#include "platform/gtk/portal/portal_parent_window.hpp"
#include "platform/gtk/portal/portal_session_watch.hpp"
#include "platform/gtk/portal/restore_token_store.hpp"
#include "platform/gtk/portal/stream_placement.hpp"
#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/session/screen_areas.hpp"
#include "platform/gtk/wayland/wayland_connection.hpp"

namespace gtk_backend {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr const char* kRequest = "org.freedesktop.portal.Request";

// The portal's device and source kinds, and the evdev codes of the buttons.
constexpr guint32 kPointerDevice = 2;
constexpr guint32 kMonitorSource = 1;
// SelectDevices' persist_mode from RemoteDesktop version 2 on: kept until
// the user revokes it, the session given back by its restore token.
constexpr guint32 kPersistUntilRevoked = 2;
constexpr guint32 kFirstVersionWithTokens = 2;
// The consent dialog is tied to the program's window from version 2 on
// (GNOME 48, Plasma 6.3). GNOME 43's (version 1) made the dialog modal over
// the window, and at scale 2 the first click after it was lost.
constexpr guint32 kFirstVersionWithParentedDialog = 2;
constexpr gint32 kLeftButtonCode = 272;   // BTN_LEFT
constexpr gint32 kRightButtonCode = 273;  // BTN_RIGHT

// A portal call that only queues a request returns at once; one that never
// returns means the portal hangs.
constexpr int kCallTimeoutMs = 5000;
// The RemoteDesktop version that has ConnectToEIS.
constexpr guint32 kEmulatedInputVersion = 2;
// A portal tells its interfaces at once; --check answers within a second.
constexpr int kProbeTimeoutMs = 700;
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
using CancellablePtr = std::unique_ptr<GCancellable, ObjectDeleter>;

// The area of one output, in the layout's coordinates.
struct Stream {
  guint32 node = 0;
  gint32 x = 0;
  gint32 y = 0;
  gint32 width = 0;
  gint32 height = 0;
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

std::string refusal(const GError& error, const char* interface, const char* method) {
  if (g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
      g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
    return "no desktop portal runs on this session (xdg-desktop-portal)";
  if (g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
      g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD))
    return std::string("the desktop portal offers no ") + interface;
  return std::string("the desktop portal refused ") + interface + "." + method + ": " +
         error.message;
}

// The steps that open a session, in order: a RemoteDesktop session with
// the pointer, a ScreenCast selection of every monitor (only so that the
// started session lists each output's stream with its place; skipped where
// libei places the points), and Start, where GNOME asks the user. A later
// step (a restore token) is one more row and one more case in
// `add_options` and `take_results`.
enum class Step { CreateSession, SelectDevices, SelectSources, Start };
struct StepInfo {
  Step step;
  const char* interface;
  const char* method;
  guint answer_seconds;
};
constexpr std::array kSteps{
    StepInfo{Step::CreateSession, kRemoteDesktop, "CreateSession", kSetupAnswerSeconds},
    StepInfo{Step::SelectDevices, kRemoteDesktop, "SelectDevices", kSetupAnswerSeconds},
    StepInfo{Step::SelectSources, kScreenCast, "SelectSources", kSetupAnswerSeconds},
    StepInfo{Step::Start, kRemoteDesktop, "Start", kConsentAnswerSeconds},
};

// The outputs that exist, shared or not.
std::vector<ScreenArea> monitors() {
  std::vector<ScreenArea> areas;
  const WaylandConnection* wayland = wayland_session();
  if (wayland == nullptr) return areas;  // the streams stand for them
  for (const OutputPlace& output : output_places(*wayland))
    areas.push_back({output.x, output.y, output.width, output.height,
                     static_cast<double>(output.width), static_cast<double>(output.height)});
  return areas;
}

class PortalSession final : public PointerPath {
 public:
  PortalSession(bool emulated_input, std::string backend_name, RestoreTokenStore tokens)
      : backend_name_(std::move(backend_name)),
        tokens_store_(std::move(tokens)),
        emulated_input_(emulated_input) {
    std::string sender;
    GError* raw_error = nullptr;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
    ErrorPtr error(raw_error);
    if (bus_ == nullptr) {
      fail(std::string("there is no session bus to reach the desktop portal: ") + error->message);
      return;
    }
    sender = g_dbus_connection_get_unique_name(bus_.get()) + 1;  // without the ':'
    std::replace(sender.begin(), sender.end(), '.', '_');
    request_prefix_ = std::string(kPortalPath) + "/request/" + sender + "/";
  }

  ~PortalSession() override {
    end_request(true);
    close_session();
    if (bus_ != nullptr) g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
  }
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  Readiness Prepare() override {
    if (state_ == State::Idle) ask_version();
    if (state_ == State::Ready && emulated_ != nullptr) return emulated_->Prepare();
    switch (state_) {
      case State::Ready:
        return Readiness::Ready;
      case State::Failed:
        return Readiness::Failed;
      case State::Refused:
        return Readiness::Refused;
      case State::Ended:
        return Readiness::Ended;
      default:
        return Readiness::Pending;
    }
  }

  std::string why_not() const override {
    return why_not_.empty() && emulated_ != nullptr ? emulated_->why_not() : why_not_;
  }

  void MoveTo(std::int32_t x, std::int32_t y) override {
    if (state_ != State::Ready) return;
    if (emulated_ != nullptr) {
      emulated_->MoveTo(x, y);
      return;
    }
    const std::optional<LayoutPoint> shared =
        point_on_shared_monitor(stream_areas_, monitors(), x, y);
    if (!shared) {
      // The user's choice of monitors stands until a new session: the next
      // one asks again, without the token that would restore this choice.
      tokens_store_.Forget();
      end_session({desktop::ClickPathBreak::Kind::PointNotShared,
                   "the point (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") is on a monitor that was not shared for remote control"});
      return;
    }
    const AreaPoint point = place_on_areas(stream_areas_, shared->x, shared->y);
    notify("NotifyPointerMotionAbsolute",
           g_variant_new("(oa{sv}udd)", session_.c_str(), nullptr, streams_[point.area].node,
                         point.x, point.y));
  }

  void Button(int button, bool pressed) override {
    if (state_ != State::Ready) return;
    if (emulated_ != nullptr) {
      emulated_->Button(button, pressed);
      return;
    }
    notify("NotifyPointerButton",
           g_variant_new("(oa{sv}iu)", session_.c_str(), nullptr,
                         button == 3 ? kRightButtonCode : kLeftButtonCode, pressed ? 1u : 0u));
  }

 private:
  enum class State { Idle, Asking, Ready, Failed, Refused, Ended };

  const StepInfo& step() const { return kSteps[step_]; }

  // The step after `index` that this session asks.
  std::size_t next_step(std::size_t index) const {
    ++index;
    if (index < kSteps.size() && kSteps[index].step == Step::SelectSources && emulated_input_)
      ++index;
    return index;
  }

  std::string new_token() {
    return "clickloom_" + std::to_string(getpid()) + "_" + std::to_string(++tokens_);
  }

  // The interface's version decides whether the consent may be kept (a
  // restore token): asked before the first step, as the chain's own start.
  void ask_version() {
    state_ = State::Asking;
    cancellable_.reset(g_cancellable_new());
    g_dbus_connection_call(bus_.get(), kPortalName, kPortalPath, "org.freedesktop.DBus.Properties",
                           "Get", g_variant_new("(ss)", kRemoteDesktop, "version"),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                           cancellable_.get(), on_version, this);
  }

  static void on_version(GObject* bus, GAsyncResult* result, gpointer data) {
    GError* raw_error = nullptr;
    VariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw_error));
    ErrorPtr error(raw_error);
    if (error != nullptr && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    auto* portal = static_cast<PortalSession*>(data);
    guint32 version = 1;  // a portal that tells none keeps no token either
    if (reply != nullptr) {
      GVariant* raw_value = nullptr;
      g_variant_get(reply.get(), "(v)", &raw_value);
      const VariantPtr value(raw_value);
      if (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32))
        version = g_variant_get_uint32(value.get());
    }
    portal->keeps_tokens_ = version >= kFirstVersionWithTokens;
    portal->parents_dialog_ = version >= kFirstVersionWithParentedDialog;
    if (portal->keeps_tokens_) portal->restore_token_ = portal->tokens_store_.Load();
    portal->begin(0);
  }

  // The step's own options beside its handle token.
  void add_options(GVariantBuilder& options) {
    switch (step().step) {
      case Step::CreateSession:
        g_variant_builder_add(&options, "{sv}", "session_handle_token",
                              g_variant_new_string(new_token().c_str()));
        break;
      case Step::SelectDevices:
        g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(kPointerDevice));
        add_persistence(options);
        break;
      case Step::SelectSources:
        g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(kMonitorSource));
        g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(TRUE));
        break;
      case Step::Start:
        break;
    }
  }

  // Where the portal keeps consents: kept until revoked, and the last
  // session's token, so that a remembered consent is not asked again.
  void add_persistence(GVariantBuilder& options) const {
    if (!keeps_tokens_) return;
    g_variant_builder_add(&options, "{sv}", "persist_mode",
                          g_variant_new_uint32(kPersistUntilRevoked));
    if (!restore_token_.empty())
      g_variant_builder_add(&options, "{sv}", "restore_token",
                            g_variant_new_string(restore_token_.c_str()));
  }

  GVariant* parameters(GVariant* options) const {
    switch (step().step) {
      case Step::CreateSession:
        return g_variant_new("(@a{sv})", options);
      case Step::Start:  // the dialog tied to the program's window, where it is
        return g_variant_new("(os@a{sv})", session_.c_str(),
                             parents_dialog_ ? portal_parent_window().c_str() : "", options);
      default:
        return g_variant_new("(o@a{sv})", session_.c_str(), options);
    }
  }

  // Calls the step's method with a token of its own; its Response is
  // listened for before the call, as it may come before the call returns.
  void begin(std::size_t index) {
    step_ = index;
    state_ = State::Asking;
    const std::string token = new_token();
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    add_options(options);
    listen(request_prefix_ + token);
    cancellable_.reset(g_cancellable_new());
    g_dbus_connection_call(bus_.get(), kPortalName, kPortalPath, step().interface, step().method,
                           parameters(g_variant_builder_end(&options)), G_VARIANT_TYPE("(o)"),
                           G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable_.get(), on_called,
                           this);
  }

  void listen(const std::string& request_path) {
    request_path_ = request_path;
    subscription_ = g_dbus_connection_signal_subscribe(
        bus_.get(), kPortalName, kRequest, "Response", request_path_.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, on_response, this, nullptr);
  }

  // A cancelled call's object may be gone: nothing of it is touched.
  static void on_called(GObject* bus, GAsyncResult* result, gpointer data) {
    GError* raw_error = nullptr;
    VariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw_error));
    ErrorPtr error(raw_error);
    if (error != nullptr && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    static_cast<PortalSession*>(data)->called(reply.get(), error.get());
  }

  void called(GVariant* reply, const GError* error) {
    if (error != nullptr) {
      fail_or_retry(refusal(*error, step().interface, step().method));
      return;
    }
    const char* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    // A portal older than the handle tokens names its Request otherwise.
    if (request_path_ != path) {
      g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
      listen(path);
    }
    // A portal that ends while it is asked answers nothing.
    watch_ = g_bus_watch_name_on_connection(bus_.get(), kPortalName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                            nullptr, on_portal_vanished, this, nullptr);
    timeout_ = g_timeout_add_seconds(step().answer_seconds, on_answer_timeout, this);
  }

  static void on_response(GDBusConnection*, const char*, const char*, const char*, const char*,
                          GVariant* parameters, gpointer data) {
    auto* portal = static_cast<PortalSession*>(data);
    guint32 response = 2;
    GVariant* raw_results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &raw_results);
    VariantPtr results(raw_results);
    portal->end_request(false);
    portal->answered(response, results.get());
  }

  static void on_portal_vanished(GDBusConnection*, const char*, gpointer data) {
    auto* portal = static_cast<PortalSession*>(data);
    portal->fail(std::string("the desktop portal stopped before it answered ") +
                 portal->step().method);
  }

  static gboolean on_answer_timeout(gpointer data) {
    auto* portal = static_cast<PortalSession*>(data);
    portal->timeout_ = 0;
    portal->fail(std::string("the desktop portal gave no answer to ") + portal->step().method +
                 " within " + std::to_string(portal->step().answer_seconds) + " seconds");
    return G_SOURCE_REMOVE;
  }

  // The portal's response code: 0 granted, 1 the user refused, 2 anything else.
  void answered(guint32 response, GVariant* results) {
    if (response == 1 && step().step == Step::Start) {
      end_request(true);
      close_session();
      why_not_ =
          "The consent to remote control was refused in the desktop's dialog. To play, start the "
          "playback again and allow remote control there.";
      state_ = State::Refused;
      return;
    }
    if (response != 0) {
      fail_or_retry(response == 1 ? std::string("the remote-desktop access was refused (") +
                                        step().method + ")"
                                  : std::string("the desktop portal could not ") + step().method);
      return;
    }
    if (!take_results(results)) return;
    if (next_step(step_) < kSteps.size()) {
      begin(next_step(step_));
    } else if (emulated_input_) {
      connect_emulated_input();
    } else {
      state_ = State::Ready;
      watch_session();
    }
  }

  // After Start: the session's emulated-input connection, a descriptor in
  // the reply (no Request, no dialog), handed to libei.
  void connect_emulated_input() {
    cancellable_.reset(g_cancellable_new());
    g_dbus_connection_call_with_unix_fd_list(
        bus_.get(), kPortalName, kPortalPath, kRemoteDesktop, "ConnectToEIS",
        g_variant_new("(oa{sv})", session_.c_str(), nullptr), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, cancellable_.get(), on_connected, this);
  }

  static void on_connected(GObject* bus, GAsyncResult* result, gpointer data) {
    GError* raw_error = nullptr;
    GUnixFDList* raw_fds = nullptr;
    VariantPtr reply(g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(bus),
                                                                     &raw_fds, result, &raw_error));
    ErrorPtr error(raw_error);
    std::unique_ptr<GUnixFDList, ObjectDeleter> fds(raw_fds);
    if (error != nullptr && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    auto* portal = static_cast<PortalSession*>(data);
    portal->cancellable_.reset();
    if (error != nullptr) {
      portal->fail(refusal(*error, kRemoteDesktop, "ConnectToEIS"));
      return;
    }
    gint32 index = -1;
    g_variant_get(reply.get(), "(h)", &index);
    const int fd = fds != nullptr ? g_unix_fd_list_get(fds.get(), index, nullptr) : -1;
    if (fd < 0) {
      portal->fail("the desktop portal handed over no emulated-input connection");
      return;
    }
    portal->emulated_ = OpenEmulatedInput(fd);
    portal->state_ = State::Ready;
    portal->watch_session();
  }

  // What a step's answer gives; false, failed, when it lacks what is needed.
  bool take_results(GVariant* results) {
    if (step().step == Step::CreateSession) {
      const char* session = nullptr;
      if (!g_variant_lookup(results, "session_handle", "&s", &session)) {
        fail("the desktop portal opened no remote-desktop session");
        return false;
      }
      session_ = session;
    } else if (step().step == Step::Start) {
      keep_restore_token(results);
      guint32 granted = 0;
      g_variant_lookup(results, "devices", "u", &granted);
      if ((granted & kPointerDevice) == 0) {
        fail("the remote-desktop access was given without the pointer");
        return false;
      }
      if (emulated_input_) return true;
      streams_ = streams_of(results);
      if (streams_.empty()) {
        fail("the remote-desktop session shares no screen to place the pointer on");
        return false;
      }
      // The portal takes a stream's positions in its logical pixels, the
      // size that it tells.
      stream_areas_.clear();
      for (const Stream& stream : streams_)
        stream_areas_.push_back({stream.x, stream.y, stream.width, stream.height,
                                 static_cast<double>(stream.width),
                                 static_cast<double>(stream.height)});
    }
    return true;
  }

  // Every Start's token replaces the last; one that is not given (the user
  // did not let the desktop remember) leaves none.
  void keep_restore_token(GVariant* results) {
    if (!keeps_tokens_) return;
    const char* token = nullptr;
    if (g_variant_lookup(results, "restore_token", "&s", &token) && tokens_store_.Save(token))
      return;
    tokens_store_.Forget();
  }

  // A step that fails with a restore token given may be the portal
  // refusing the token: the token is dropped and the chain asked once more
  // from its start, without it.
  void fail_or_retry(std::string why_not) {
    if (restore_token_.empty()) {
      fail(std::move(why_not));
      return;
    }
    tokens_store_.Forget();
    restore_token_.clear();
    end_request(true);
    close_session();
    begin(0);
  }

  void fail(std::string why_not) {
    end_request(true);
    why_not_ = std::move(why_not);
    state_ = State::Failed;
  }

  // The desktop's side may end a started session at any moment.
  void watch_session() {
    session_watch_ = std::make_unique<PortalSessionWatch>(
        bus_.get(), session_, backend_name_, [this](std::string why) {
          end_session({desktop::ClickPathBreak::Kind::DesktopEnded, std::move(why)});
        });
  }

  // A ready session that cannot go on: closed, and the playback told at
  // once; the next Prepare of the session object makes a new one.
  void end_session(desktop::ClickPathBreak why) {
    state_ = State::Ended;
    close_session();
    if (on_break) on_break(why);
  }

  void close_session() {
    session_watch_.reset();
    if (bus_ == nullptr || session_.empty()) return;
    g_dbus_connection_call(bus_.get(), kPortalName, session_.c_str(),
                           "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    session_.clear();
  }

  // Stops listening for the step's answer and cancels its call, whose
  // reply then touches nothing; `close` also closes its Request, which
  // takes down a dialog that still shows.
  void end_request(bool close) {
    if (cancellable_ != nullptr) g_cancellable_cancel(cancellable_.get());
    cancellable_.reset();
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
    subscription_ = 0;
    if (watch_ != 0) g_bus_unwatch_name(watch_);
    watch_ = 0;
    if (timeout_ != 0) g_source_remove(timeout_);
    timeout_ = 0;
    if (close && !request_path_.empty()) {
      g_dbus_connection_call(bus_.get(), kPortalName, request_path_.c_str(), kRequest, "Close",
                             nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr,
                             nullptr);
    }
    request_path_.clear();
  }

  // Waits for the portal to take each event, so that a playback never runs
  // ahead of it (a blocking call, which runs no handler). A call that fails
  // ends the session: the desktop no longer takes the pointer from it.
  void notify(const char* method, GVariant* parameters) {
    GError* raw_error = nullptr;
    VariantPtr reply(g_dbus_connection_call_sync(
        bus_.get(), kPortalName, kPortalPath, kRemoteDesktop, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &raw_error));
    ErrorPtr error(raw_error);
    if (error == nullptr) return;
    g_dbus_error_strip_remote_error(error.get());
    end_session({desktop::ClickPathBreak::Kind::DesktopEnded,
                 std::string("the desktop portal took no pointer event (") + error->message + ")"});
  }

  const std::string backend_name_;
  const RestoreTokenStore tokens_store_;
  ConnectionPtr bus_;
  std::string request_prefix_;
  unsigned tokens_ = 0;
  State state_ = State::Idle;
  std::size_t step_ = 0;
  // Whether the portal keeps consents (version 2 on), and the token given.
  bool keeps_tokens_ = false;
  bool parents_dialog_ = false;
  std::string restore_token_;
  // The step being asked: its call, its Request and what ends the wait.
  CancellablePtr cancellable_;
  std::string request_path_;
  guint subscription_ = 0;
  guint watch_ = 0;
  guint timeout_ = 0;
  std::string session_;
  std::unique_ptr<PortalSessionWatch> session_watch_;
  // Where the clicks go: libei's device, else the streams.
  const bool emulated_input_;
  std::unique_ptr<PointerPath> emulated_;
  std::vector<Stream> streams_;
  std::vector<ScreenArea> stream_areas_;
  std::string why_not_;
};

}  // namespace

// The portal serves each desktop by the backends made for it: a backend's
// description names its interfaces and the desktops it is used in
// (XDG_CURRENT_DESKTOP). Where none with RemoteDesktop is made for this
// desktop, the portal may still offer the interface through another
// desktop's backend, which then opens no session (on weston, say).
struct BackendSearch {
  bool found = false;
  std::string bus_name;  // the backend's (DBusName), where it is described
};
BackendSearch remote_desktop_backend_for_this_desktop() {
  const char* desktops = g_getenv("XDG_CURRENT_DESKTOP");
  const char* folder = g_getenv("XDG_DESKTOP_PORTAL_DIR");
  if (folder == nullptr) folder = "/usr/share/xdg-desktop-portal/portals";
  GDir* dir = g_dir_open(folder, 0, nullptr);
  if (dir == nullptr) return {true, {}};  // described elsewhere: the portal's own answer decides
  std::unique_ptr<gchar*, decltype(&g_strfreev)> ours(
      g_strsplit(desktops != nullptr ? desktops : "", ":", -1), g_strfreev);
  BackendSearch search;
  bool& found = search.found;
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
        !g_strv_contains(interfaces.get(), "org.freedesktop.impl.portal.RemoteDesktop"))
      continue;
    for (gchar** desktop = ours.get(); !found && *desktop != nullptr; ++desktop)
      for (gchar** use = used_in.get(); !found && *use != nullptr; ++use)
        found = **desktop != '\0' && g_ascii_strcasecmp(*desktop, *use) == 0;
    if (found) {
      std::unique_ptr<gchar, decltype(&g_free)> bus_name(
          g_key_file_get_string(backend.get(), "portal", "DBusName", nullptr), g_free);
      if (bus_name != nullptr) search.bus_name = bus_name.get();
    }
  }
  g_dir_close(dir);
  return search;
}

PortalPresence FindRemoteDesktopPortal() {
  if (!remote_desktop_backend_for_this_desktop().found)
    return {false, "the desktop portal has no remote-desktop backend for this desktop"};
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
      g_variant_new("(ss)", kRemoteDesktop, "version"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NONE, kProbeTimeoutMs, nullptr, &raw_error));
  error.reset(raw_error);
  // A portal slow to start is taken at its word: the first playback asks
  // it, through the streams that every version has.
  if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) return {true, {}};
  if (error == nullptr) {
    guint32 number = 0;
    GVariant* raw_value = nullptr;
    g_variant_get(version.get(), "(v)", &raw_value);
    const VariantPtr value(raw_value);
    if (value != nullptr && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32))
      number = g_variant_get_uint32(value.get());
    return {true, {}, number >= kEmulatedInputVersion && EmulatedInputAvailable()};
  }
  if (g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
      g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
    return {false, refusal(*error, kRemoteDesktop, "Get")};
  return {false, std::string("the desktop portal offers no ") + kRemoteDesktop};
}

std::unique_ptr<PointerPath> OpenRemoteDesktopPortal(bool emulated_input) {
  return std::make_unique<PortalSession>(emulated_input,
                                         remote_desktop_backend_for_this_desktop().bus_name,
                                         RestoreTokenStore(restore_token_path()));
}

}  // namespace gtk_backend
