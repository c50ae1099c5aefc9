// Clicks through the desktop portal's RemoteDesktop interface, over the
// session bus: one session, opened with the user's consent when the first
// playback clicks and kept until the program ends. Where the portal hands
// over an emulated-input connection (ConnectToEIS) and the system has
// libei, the clicks go through libei's device and no screen is cast.
// Elsewhere the session's screen-cast streams (one per output) give each
// output's place in the layout, so a point is sent to the stream whose area
// holds it, relative to that stream's corner.
// Opening the session is a chain of portal requests (portal_chain.hpp).
#include "platform/gtk/portal/portal_remote_desktop.hpp"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/ei/ei_pointer.hpp"
#include "platform/gtk/portal/portal_chain.hpp"
#include "platform/gtk/session/screen_areas.hpp"

namespace gtk_backend {
namespace {

// The portal's device and source kinds, and the evdev codes of the buttons.
constexpr guint32 kPointerDevice = 2;
constexpr guint32 kMonitorSource = 1;
constexpr gint32 kLeftButtonCode = 272;   // BTN_LEFT
constexpr gint32 kRightButtonCode = 273;  // BTN_RIGHT

// The RemoteDesktop version that has ConnectToEIS.
constexpr guint32 kEmulatedInputVersion = 2;

// The steps that open a session, in order: a RemoteDesktop session with
// the pointer, a ScreenCast selection of every monitor (only so that the
// started session lists each output's stream with its place; skipped where
// libei places the points), and Start, where GNOME asks the user. A later
// step (a restore token) is one more row and one more case in
// `add_options` and `take_results`.
enum class Step { CreateSession, SelectDevices, SelectSources, Start };
constexpr std::array kSteps{
    // in the order of Step
    PortalStep{kRemoteDesktop, "CreateSession", kSetupAnswerSeconds},
    PortalStep{kRemoteDesktop, "SelectDevices", kSetupAnswerSeconds},
    PortalStep{kScreenCast, "SelectSources", kSetupAnswerSeconds},
    PortalStep{kRemoteDesktop, "Start", kConsentAnswerSeconds},
};

const char* program_name() { return g_get_prgname() != nullptr ? g_get_prgname() : "clickloom"; }

class PortalSession final : public PointerPath {
 public:
  explicit PortalSession(bool emulated_input)
      : chain_(kSteps, "remote-desktop",
               {[this](std::size_t step, GVariantBuilder& options) {
                  add_options(static_cast<Step>(step), options);
                },
                [this](std::size_t step, GVariant* options) {
                  return parameters(static_cast<Step>(step), options);
                },
                [this](std::size_t step, GVariant* results) {
                  return take_results(static_cast<Step>(step), results);
                },
                // libei places the points: no streams to select.
                [this](std::size_t step) {
                  return !(static_cast<Step>(step) == Step::SelectSources && emulated_input_);
                }}),
        emulated_input_(emulated_input) {}

  ~PortalSession() override {
    if (cancellable_ != nullptr) g_cancellable_cancel(cancellable_.get());
    chain_.CloseSession(session_);
  }
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  Readiness Prepare() override {
    if (!why_not_.empty()) return Readiness::Failed;
    switch (chain_.Run()) {
      case PortalChain::State::Ready:
        // With libei, once its connection is handed over.
        if (!emulated_input_) return Readiness::Ready;
        return emulated_ != nullptr ? emulated_->Prepare() : Readiness::Pending;
      case PortalChain::State::Failed:
        return Readiness::Failed;
      default:
        return Readiness::Pending;
    }
  }

  std::string why_not() const override {
    if (!why_not_.empty()) return why_not_;
    if (!chain_.why_not().empty()) return chain_.why_not();
    return emulated_ != nullptr ? emulated_->why_not() : std::string();
  }

  void MoveTo(std::int32_t x, std::int32_t y) override {
    if (chain_.state() != PortalChain::State::Ready) return;
    if (emulated_ != nullptr) {
      emulated_->MoveTo(x, y);
      return;
    }
    if (emulated_input_) return;
    const AreaPoint point = place_on_areas(stream_areas_, x, y);
    notify("NotifyPointerMotionAbsolute",
           g_variant_new("(oa{sv}udd)", session_.c_str(), nullptr, streams_[point.area].node,
                         point.x, point.y));
  }

  void Button(int button, bool pressed) override {
    if (chain_.state() != PortalChain::State::Ready) return;
    if (emulated_ != nullptr) {
      emulated_->Button(button, pressed);
      return;
    }
    if (emulated_input_) return;
    notify("NotifyPointerButton",
           g_variant_new("(oa{sv}iu)", session_.c_str(), nullptr,
                         button == 3 ? kRightButtonCode : kLeftButtonCode, pressed ? 1u : 0u));
  }

 private:
  void add_options(Step step, GVariantBuilder& options) {
    switch (step) {
      case Step::CreateSession:
        g_variant_builder_add(&options, "{sv}", "session_handle_token",
                              g_variant_new_string(chain_.NewToken().c_str()));
        break;
      case Step::SelectDevices:
        g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(kPointerDevice));
        break;
      case Step::SelectSources:
        g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(kMonitorSource));
        g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(TRUE));
        break;
      case Step::Start:
        break;
    }
  }

  GVariant* parameters(Step step, GVariant* options) const {
    switch (step) {
      case Step::CreateSession:
        return g_variant_new("(@a{sv})", options);
      case Step::Start:  // with an empty parent window, for the dialog's sake
        return g_variant_new("(os@a{sv})", session_.c_str(), "", options);
      default:
        return g_variant_new("(o@a{sv})", session_.c_str(), options);
    }
  }

  // After Start: the session's emulated-input connection, a descriptor in
  // the reply (no Request, no dialog), handed to libei.
  void connect_emulated_input() {
    cancellable_.reset(g_cancellable_new());
    g_dbus_connection_call_with_unix_fd_list(
        chain_.bus(), kPortalName, kPortalPath, kRemoteDesktop, "ConnectToEIS",
        g_variant_new("(oa{sv})", session_.c_str(), nullptr), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_NONE, kPortalCallTimeoutMs, nullptr, cancellable_.get(), on_connected,
        this);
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
      portal->why_not_ = portal_refusal(*error, kRemoteDesktop, "ConnectToEIS");
      return;
    }
    gint32 index = -1;
    g_variant_get(reply.get(), "(h)", &index);
    const int fd = fds != nullptr ? g_unix_fd_list_get(fds.get(), index, nullptr) : -1;
    if (fd < 0) {
      portal->why_not_ = "the desktop portal handed over no emulated-input connection";
      return;
    }
    portal->emulated_ = OpenEmulatedInput(fd);
  }

  // What a step's answer gives; false, failed, when it lacks what is needed.
  bool take_results(Step step, GVariant* results) {
    if (step == Step::CreateSession) {
      const char* session = nullptr;
      if (!g_variant_lookup(results, "session_handle", "&s", &session)) {
        chain_.Fail("the desktop portal opened no remote-desktop session");
        return false;
      }
      session_ = session;
    } else if (step == Step::Start) {
      guint32 granted = 0;
      g_variant_lookup(results, "devices", "u", &granted);
      if ((granted & kPointerDevice) == 0) {
        chain_.Fail("the remote-desktop access was given without the pointer");
        return false;
      }
      if (emulated_input_) {
        connect_emulated_input();
        return true;
      }
      streams_ = portal_streams_of(results);
      if (streams_.empty()) {
        chain_.Fail("the remote-desktop session shares no screen to place the pointer on");
        return false;
      }
      // The portal takes a stream's positions in its logical pixels, the
      // size that it tells.
      stream_areas_.clear();
      for (const PortalStream& stream : streams_)
        stream_areas_.push_back({stream.x, stream.y, stream.width, stream.height,
                                 static_cast<double>(stream.width),
                                 static_cast<double>(stream.height)});
    }
    return true;
  }

  // Waits for the portal to take each event, so that a playback never runs
  // ahead of it (a blocking call, which runs no handler). The first failure
  // is told on standard error; a session that the desktop closed fails
  // every call.
  void notify(const char* method, GVariant* parameters) {
    GError* raw_error = nullptr;
    VariantPtr reply(g_dbus_connection_call_sync(
        chain_.bus(), kPortalName, kPortalPath, kRemoteDesktop, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, kPortalCallTimeoutMs, nullptr, &raw_error));
    ErrorPtr error(raw_error);
    if (error != nullptr && !failure_told_) {
      std::fprintf(stderr, "%s: the desktop portal took no pointer event: %s\n", program_name(),
                   error->message);
      failure_told_ = true;
    }
  }

  PortalChain chain_;
  std::string session_;
  // Where the clicks go: libei's device, else the streams.
  const bool emulated_input_;
  CancellablePtr cancellable_;  // the emulated-input connection's call
  std::unique_ptr<PointerPath> emulated_;
  std::vector<PortalStream> streams_;
  std::vector<ScreenArea> stream_areas_;
  std::string why_not_;  // after Start: the emulated-input connection's failure
  bool failure_told_ = false;
};

}  // namespace

RemoteDesktopPresence FindRemoteDesktopPortal() {
  RemoteDesktopPresence presence;
  static_cast<PortalPresence&>(presence) = FindPortalInterface(
      kRemoteDesktop, "org.freedesktop.impl.portal.RemoteDesktop", "remote-desktop");
  // A portal slow to start tells no version: the first playback asks it,
  // through the streams that every version has.
  presence.emulated_input =
      presence.offered && presence.version >= kEmulatedInputVersion && EmulatedInputAvailable();
  return presence;
}

std::unique_ptr<PointerPath> OpenRemoteDesktopPortal(bool emulated_input) {
  return std::make_unique<PortalSession>(emulated_input);
}

}  // namespace gtk_backend
