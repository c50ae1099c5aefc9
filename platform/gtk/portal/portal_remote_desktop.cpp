// Clicks through the desktop portal's RemoteDesktop interface, over the
// session bus: one session, opened with the user's consent when the first
// playback clicks and kept until the program ends. The session's
// screen-cast streams (one per output) give each output's place in the
// layout, so a point is sent to the stream whose area holds it, relative to
// that stream's corner. Opening the session is a chain of portal requests
// (portal_chain.hpp).
#include "platform/gtk/portal/portal_remote_desktop.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/portal/portal_chain.hpp"

namespace gtk_backend {
namespace {

// The portal's device and source kinds, and the evdev codes of the buttons.
constexpr guint32 kPointerDevice = 2;
constexpr guint32 kMonitorSource = 1;
constexpr gint32 kLeftButtonCode = 272;   // BTN_LEFT
constexpr gint32 kRightButtonCode = 273;  // BTN_RIGHT

// The steps that open a session, in order: a RemoteDesktop session with
// the pointer, a ScreenCast selection of every monitor (only so that the
// started session lists each output's stream with its place), and Start,
// where GNOME asks the user. A later step (a restore token, libei) is one
// more row and one more case in `add_options` and `take_results`.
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
  PortalSession()
      : chain_(kSteps, "remote-desktop",
               {[this](std::size_t step, GVariantBuilder& options) {
                  add_options(static_cast<Step>(step), options);
                },
                [this](std::size_t step, GVariant* options) {
                  return parameters(static_cast<Step>(step), options);
                },
                [this](std::size_t step, GVariant* results) {
                  return take_results(static_cast<Step>(step), results);
                }}) {}

  ~PortalSession() override { chain_.CloseSession(session_); }
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  Readiness Prepare() override {
    switch (chain_.Run()) {
      case PortalChain::State::Ready:
        return Readiness::Ready;
      case PortalChain::State::Failed:
        return Readiness::Failed;
      default:
        return Readiness::Pending;
    }
  }

  std::string why_not() const override { return chain_.why_not(); }

  void MoveTo(std::int32_t x, std::int32_t y) override {
    if (chain_.state() != PortalChain::State::Ready) return;
    const SharedStream& stream = stream_nearest(x, y);
    const double stream_x = std::clamp(x - stream.area.x, 0, stream.area.width - 1);
    const double stream_y = std::clamp(y - stream.area.y, 0, stream.area.height - 1);
    notify("NotifyPointerMotionAbsolute", g_variant_new("(oa{sv}udd)", session_.c_str(), nullptr,
                                                        stream.node, stream_x, stream_y));
  }

  void Button(int button, bool pressed) override {
    if (chain_.state() != PortalChain::State::Ready) return;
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
      streams_ = shared_streams_of(results);
      if (streams_.empty()) {
        chain_.Fail("the remote-desktop session shares no screen to place the pointer on");
        return false;
      }
    }
    return true;
  }

  // The stream that holds the point, else the one nearest to it (the point
  // is then put on that stream's edge, as a cursor stays on the screen).
  const SharedStream& stream_nearest(std::int32_t x, std::int32_t y) const {
    const SharedStream* nearest = &streams_.front();
    long long nearest_distance = -1;
    for (const SharedStream& stream : streams_) {
      const LayoutArea& area = stream.area;
      const long long dx = x < area.x ? area.x - x : std::max(0, x - (area.x + area.width - 1));
      const long long dy = y < area.y ? area.y - y : std::max(0, y - (area.y + area.height - 1));
      const long long distance = dx * dx + dy * dy;
      if (nearest_distance < 0 || distance < nearest_distance) {
        nearest = &stream;
        nearest_distance = distance;
      }
    }
    return *nearest;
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
  std::vector<SharedStream> streams_;
  bool failure_told_ = false;
};

}  // namespace

PortalPresence FindRemoteDesktopPortal() {
  return FindPortalInterface(kRemoteDesktop, "org.freedesktop.impl.portal.RemoteDesktop",
                             "remote-desktop");
}

std::unique_ptr<PointerPath> OpenRemoteDesktopPortal() { return std::make_unique<PortalSession>(); }

}  // namespace gtk_backend
