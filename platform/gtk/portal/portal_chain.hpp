// A chain of desktop-portal requests on the GLib main loop, as a table of
// steps: each step's call returns a Request object at once, and its
// Response signal, read by the event pump like any window event, runs the
// next step. Nothing here waits for an answer, so the windows keep
// answering, a second asker only finds the chain pending, and a stop ends a
// wait at any moment. Each step may be cancelled: its call by a
// GCancellable, its Request by Request.Close.
//
// The remote-desktop session and the screen cast of the cursor run one each;
// what differs (a step's options, its parameters, what its answer gives) is
// theirs, given as the chain's handlers.
#pragma once

#include <gio/gio.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gtk_backend {

inline constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
inline constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";

// A portal call that only queues a request returns at once; one that never
// returns means the portal hangs.
inline constexpr int kPortalCallTimeoutMs = 5000;
// How long a request's answer may take: the setup steps answer at once, the
// consent waits for a person.
inline constexpr guint kSetupAnswerSeconds = 30;
inline constexpr guint kConsentAnswerSeconds = 300;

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

// What a failed portal call means, for the user.
std::string portal_refusal(const GError& error, const char* interface, const char* method);

// One output's stream of a started session: its PipeWire node and its area
// in the layout's logical pixels.
struct PortalStream {
  guint32 node = 0;
  gint32 x = 0;
  gint32 y = 0;
  gint32 width = 0;
  gint32 height = 0;
};
// The streams from Start's results ("streams", a(ua{sv})); those without a
// size are left out.
std::vector<PortalStream> portal_streams_of(GVariant* results);

// Asks `method` of the session for a descriptor (a call that answers in its
// reply: no Request, no dialog) and hands `take` the descriptor, or -1 and
// why there is none (`none_handed` when the reply carries none). Nothing is
// handed when `cancellable` is cancelled first.
using TakeDescriptor = std::function<void(int fd, const std::string& why_not)>;
void ask_portal_descriptor(GDBusConnection* bus, const char* interface, const char* method,
                           const std::string& session, GCancellable* cancellable,
                           std::string none_handed, TakeDescriptor take);

struct PortalStep {
  const char* interface;
  const char* method;
  guint answer_seconds;
};

class PortalChain {
 public:
  enum class State { Idle, Asking, Ready, Failed };

  struct Handlers {
    // The step's own options beside its handle token.
    std::function<void(std::size_t step, GVariantBuilder& options)> add_options;
    // The call's parameters around its options (a floating reference taken).
    std::function<GVariant*(std::size_t step, GVariant* options)> parameters;
    // What a granted answer gives; false when it lacks what is needed, the
    // handler having said why through Fail.
    std::function<bool(std::size_t step, GVariant* results)> take_results;
    // Whether this session asks that step at all; every step when not given.
    std::function<bool(std::size_t step)> asks;
    // A step the portal turned down: its call failed, or its answer granted
    // nothing (`by_user`: the user refused, response 1). True when the
    // session asks the chain again from its first step (a restore token
    // the portal would not take); the chain fails otherwise, as it does
    // when this is not given.
    std::function<bool(std::size_t step, bool by_user)> asks_again = {};
  };

  // `access` names what the user grants in a refusal's words ("the
  // remote-desktop access was refused").
  PortalChain(std::span<const PortalStep> steps, std::string access, Handlers handlers);
  ~PortalChain();
  PortalChain(const PortalChain&) = delete;
  PortalChain& operator=(const PortalChain&) = delete;

  // Starts the first step, once; later calls only tell the state.
  State Run();
  State state() const { return state_; }
  const std::string& why_not() const { return why_not_; }
  void Fail(std::string why_not);
  // CreateSession's answer: the session's handle into `session`; without
  // one the chain fails, naming the `kind` of session ("screen-cast").
  bool TakeSession(GVariant* results, const char* kind, std::string& session);

  GDBusConnection* bus() const { return bus_.get(); }
  // A handle token of this process's own, for a request or a session,
  // unique across the process's chains.
  std::string NewToken();
  // Closes a portal session that a step opened, without waiting.
  void CloseSession(const std::string& session_path) const;

 private:
  void begin(std::size_t index);
  // The first step from `index` on that the session asks.
  std::size_t asked_from(std::size_t index) const;
  void listen(const std::string& request_path);
  void called(GVariant* reply, const GError* error);
  void answered(guint32 response, GVariant* results);
  void end_request(bool close);
  // A step turned down: asked again from the first step, or failed.
  void turned_down(std::string why_not, bool by_user);

  static void on_called(GObject* bus, GAsyncResult* result, gpointer data);
  static void on_response(GDBusConnection*, const char*, const char*, const char*, const char*,
                          GVariant* parameters, gpointer data);
  static void on_portal_vanished(GDBusConnection*, const char*, gpointer data);
  static gboolean on_answer_timeout(gpointer data);

  const PortalStep& step() const { return steps_[step_]; }

  std::span<const PortalStep> steps_;
  std::string access_;
  Handlers handlers_;
  ConnectionPtr bus_;
  std::string request_prefix_;
  State state_ = State::Idle;
  std::size_t step_ = 0;
  // The step being asked: its call, its Request and what ends the wait.
  CancellablePtr cancellable_;
  std::string request_path_;
  guint subscription_ = 0;
  guint watch_ = 0;
  guint timeout_ = 0;
  std::string why_not_;
};

// A session's handlers for its steps, numbered by its enum `Step`: each
// calls the session's own member of that name (private members too, as the
// session takes their addresses itself).
template <typename Step, typename Session>
PortalChain::Handlers step_handlers(Session* session,
                                    void (Session::*add_options)(Step, GVariantBuilder&),
                                    GVariant* (Session::*parameters)(Step, GVariant*) const,
                                    bool (Session::*take_results)(Step, GVariant*)) {
  return {[=](std::size_t step, GVariantBuilder& options) {
            (session->*add_options)(static_cast<Step>(step), options);
          },
          [=](std::size_t step, GVariant* options) {
            return (session->*parameters)(static_cast<Step>(step), options);
          },
          [=](std::size_t step, GVariant* results) {
            return (session->*take_results)(static_cast<Step>(step), results);
          },
          nullptr};
}

}  // namespace gtk_backend
