// Clicks through the desktop portal's RemoteDesktop interface, over the
// session bus: one session, opened with the user's consent when the first
// playback clicks and kept until the desktop ends it. Where the portal
// hands over an emulated-input connection (ConnectToEIS) and the system has
// libei, the clicks go through libei's device and no screen is cast.
// Elsewhere the session's screen-cast streams (one per output) give each
// output's place in the layout, so a point is sent to the stream whose area
// holds it, relative to that stream's corner.
// Opening the session is a chain of portal requests (portal_chain.hpp).
#include "platform/gtk/portal/portal_remote_desktop.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/ei/ei_pointer.hpp"
#include "platform/gtk/portal/portal_chain.hpp"
#include "platform/gtk/portal/portal_parent_window.hpp"
#include "platform/gtk/portal/portal_session_watch.hpp"
#include "platform/gtk/portal/restore_token_store.hpp"
#include "platform/gtk/portal/stream_placement.hpp"
#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/session/screen_areas.hpp"
#include "platform/gtk/wayland/wayland_connection.hpp"

namespace gtk_backend {
namespace {

// The portal's device and source kinds, and the evdev codes of the buttons.
constexpr guint32 kPointerDevice = 2;
constexpr guint32 kMonitorSource = 1;
constexpr gint32 kLeftButtonCode = 272;   // BTN_LEFT
constexpr gint32 kRightButtonCode = 273;  // BTN_RIGHT

// The RemoteDesktop version that has ConnectToEIS.
constexpr guint32 kEmulatedInputVersion = 2;
// SelectDevices' persist_mode from RemoteDesktop version 2 on: kept until
// the user revokes it, the session given back by its restore token.
constexpr guint32 kPersistUntilRevoked = 2;
constexpr guint32 kFirstVersionWithTokens = 2;
// The consent dialog is tied to the program's window from version 2 on
// (GNOME 48, Plasma 6.3). GNOME 43's (version 1) made the dialog modal over
// the window, and at scale 2 the first click after it was lost.
constexpr guint32 kFirstVersionWithParentedDialog = 2;

// The steps that open a session, in order: a RemoteDesktop session with
// the pointer (and, where the portal keeps consents, the last token), a
// ScreenCast selection of every monitor (only so that the started session
// lists each output's stream with its place; skipped where libei places the
// points), and Start, where the desktop asks the user and gives the next
// token.
enum class Step { CreateSession, SelectDevices, SelectSources, Start };
constexpr std::array kSteps{
    // in the order of Step
    PortalStep{kRemoteDesktop, "CreateSession", kSetupAnswerSeconds},
    PortalStep{kRemoteDesktop, "SelectDevices", kSetupAnswerSeconds},
    PortalStep{kScreenCast, "SelectSources", kSetupAnswerSeconds},
    PortalStep{kRemoteDesktop, "Start", kConsentAnswerSeconds},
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
  PortalSession(const RemoteDesktopPresence& presence, RestoreTokenStore tokens)
      : chain_(kSteps, "remote-desktop", handlers()),
        emulated_input_(presence.emulated_input),
        keeps_tokens_(presence.version >= kFirstVersionWithTokens),
        parents_dialog_(presence.version >= kFirstVersionWithParentedDialog),
        backend_name_(presence.backend_bus_name),
        tokens_store_(std::move(tokens)) {
    if (keeps_tokens_) restore_token_ = tokens_store_.Load();
  }

  ~PortalSession() override {
    if (cancellable_ != nullptr) g_cancellable_cancel(cancellable_.get());
    close_session();
  }
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  Readiness Prepare() override {
    if (ended_) return Readiness::Ended;
    if (!why_not_.empty()) return Readiness::Failed;
    switch (chain_.Run()) {
      case PortalChain::State::Ready: {
        // With libei, once its connection is handed over.
        const Readiness readiness = !emulated_input_       ? Readiness::Ready
                                    : emulated_ != nullptr ? emulated_->Prepare()
                                                           : Readiness::Pending;
        if (readiness == Readiness::Ready && session_watch_ == nullptr) watch_session();
        return readiness;
      }
      case PortalChain::State::Failed:
        return refused_ ? Readiness::Refused : Readiness::Failed;
      default:
        return Readiness::Pending;
    }
  }

  std::string why_not() const override {
    if (refused_) {
      return "The consent to remote control was refused in the desktop's dialog. To play, start "
             "the playback again and allow remote control there.";
    }
    if (!why_not_.empty()) return why_not_;
    if (!chain_.why_not().empty()) return chain_.why_not();
    return emulated_ != nullptr ? emulated_->why_not() : std::string();
  }

  void MoveTo(std::int32_t x, std::int32_t y) override {
    if (!clicks()) return;
    if (emulated_ != nullptr) {
      emulated_->MoveTo(x, y);
      return;
    }
    if (emulated_input_) return;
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
    if (!clicks()) return;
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
  PortalChain::Handlers handlers() {
    PortalChain::Handlers handlers =
        step_handlers(this, &PortalSession::add_options, &PortalSession::parameters,
                      &PortalSession::take_results);
    // libei places the points: no streams to select.
    handlers.asks = [this](std::size_t step) {
      return !(static_cast<Step>(step) == Step::SelectSources && emulated_input_);
    };
    handlers.asks_again = [this](std::size_t step, bool by_user) {
      return asks_again(static_cast<Step>(step), by_user);
    };
    return handlers;
  }

  bool clicks() const { return chain_.state() == PortalChain::State::Ready && !ended_; }

  void add_options(Step step, GVariantBuilder& options) {
    switch (step) {
      case Step::CreateSession:
        g_variant_builder_add(&options, "{sv}", "session_handle_token",
                              g_variant_new_string(chain_.NewToken().c_str()));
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

  GVariant* parameters(Step step, GVariant* options) const {
    switch (step) {
      case Step::CreateSession:
        return g_variant_new("(@a{sv})", options);
      case Step::Start:  // the dialog tied to the program's window, where it is
        return g_variant_new("(os@a{sv})", session_.c_str(),
                             parents_dialog_ ? portal_parent_window().c_str() : "", options);
      default:
        return g_variant_new("(o@a{sv})", session_.c_str(), options);
    }
  }

  // The user's refusal in the consent dialog ends this session's asking; a
  // step that fails with a restore token given may be the portal refusing
  // the token: the token is dropped and the chain asked once more from its
  // start, without it.
  bool asks_again(Step step, bool by_user) {
    if (step == Step::Start && by_user) {
      refused_ = true;
      return false;
    }
    if (restore_token_.empty()) return false;
    tokens_store_.Forget();
    restore_token_.clear();
    close_session();
    return true;
  }

  // After Start: the session's emulated-input connection, a descriptor in
  // the reply (no Request, no dialog), handed to libei.
  void connect_emulated_input() {
    cancellable_.reset(g_cancellable_new());
    ask_portal_descriptor(
        chain_.bus(), kRemoteDesktop, "ConnectToEIS", session_, cancellable_.get(),
        "the desktop portal handed over no emulated-input connection",
        [this](int fd, const std::string& why_not) {
          cancellable_.reset();
          if (fd < 0) {
            why_not_ = why_not;
            return;
          }
          emulated_ = OpenEmulatedInput(fd);
          // libei's device taken away ends the session as its closing does.
          if (emulated_ != nullptr)
            emulated_->on_break = [this](const desktop::ClickPathBreak& why) { end_session(why); };
        });
  }

  // What a step's answer gives; false, failed, when it lacks what is needed.
  bool take_results(Step step, GVariant* results) {
    if (step == Step::CreateSession) {
      if (!chain_.TakeSession(results, "remote-desktop", session_)) return false;
    } else if (step == Step::Start) {
      keep_restore_token(results);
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

  // Every Start's token replaces the last; one that is not given (the user
  // did not let the desktop remember) leaves none.
  void keep_restore_token(GVariant* results) const {
    if (!keeps_tokens_) return;
    const char* token = nullptr;
    if (g_variant_lookup(results, "restore_token", "&s", &token) && tokens_store_.Save(token))
      return;
    tokens_store_.Forget();
  }

  // The desktop's side may end a started session at any moment.
  void watch_session() {
    session_watch_ = std::make_unique<PortalSessionWatch>(
        chain_.bus(), session_, backend_name_, [this](std::string why) {
          end_session({desktop::ClickPathBreak::Kind::DesktopEnded, std::move(why)});
        });
  }

  // A ready session that cannot go on: closed, and the playback told at
  // once; the session object makes a new one at its next Prepare.
  void end_session(desktop::ClickPathBreak why) {
    ended_ = true;
    close_session();
    if (on_break) on_break(why);
  }

  void close_session() {
    session_watch_.reset();
    chain_.CloseSession(session_);
    session_.clear();
  }

  // Waits for the portal to take each event, so that a playback never runs
  // ahead of it (a blocking call, which runs no handler). A call that fails
  // ends the session: the desktop no longer takes the pointer from it.
  void notify(const char* method, GVariant* parameters) {
    GError* raw_error = nullptr;
    VariantPtr reply(g_dbus_connection_call_sync(
        chain_.bus(), kPortalName, kPortalPath, kRemoteDesktop, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, kPortalCallTimeoutMs, nullptr, &raw_error));
    ErrorPtr error(raw_error);
    if (error == nullptr) return;
    g_dbus_error_strip_remote_error(error.get());
    end_session({desktop::ClickPathBreak::Kind::DesktopEnded,
                 std::string("the desktop portal took no pointer event (") + error->message + ")"});
  }

  PortalChain chain_;
  std::string session_;
  // Where the clicks go: libei's device, else the streams.
  const bool emulated_input_;
  // Whether the portal keeps consents and ties its dialog to a window
  // (version 2 on), and the token given.
  const bool keeps_tokens_;
  const bool parents_dialog_;
  const std::string backend_name_;
  const RestoreTokenStore tokens_store_;
  std::string restore_token_;
  CancellablePtr cancellable_;  // the emulated-input connection's call
  std::unique_ptr<PointerPath> emulated_;
  std::vector<PortalStream> streams_;
  std::vector<ScreenArea> stream_areas_;
  std::unique_ptr<PortalSessionWatch> session_watch_;
  std::string why_not_;  // after Start: the emulated-input connection's failure
  // The user refused the consent dialog; the desktop ended a ready session.
  bool refused_ = false;
  bool ended_ = false;
};

}  // namespace

RemoteDesktopPresence FindRemoteDesktopPortal() {
  RemoteDesktopPresence presence;
  static_cast<PortalPresence&>(presence) = FindPortalInterface(
      kRemoteDesktop, "org.freedesktop.impl.portal.RemoteDesktop", "remote-desktop");
  // A portal slow to start tells no version: the first playback asks it,
  // through the streams that every version has, and keeps no consent.
  presence.emulated_input =
      presence.offered && presence.version >= kEmulatedInputVersion && EmulatedInputAvailable();
  return presence;
}

std::unique_ptr<PointerPath> OpenRemoteDesktopPortal(const RemoteDesktopPresence& presence) {
  return std::make_unique<PortalSession>(presence, RestoreTokenStore(restore_token_path()));
}

}  // namespace gtk_backend
