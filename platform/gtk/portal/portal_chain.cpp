/*
 * Runs a table of portal requests one after another from callbacks of the GLib main loop. Run
 * begins the first step the session asks; begin subscribes to the answer and makes the call,
 * called then arms the watch and the timeout, and answered begins the next step or sets Ready. The
 * cancellable, subscription, watch, timer and request path belong to the one step in progress, and
 * end_request clears them together before the chain moves on or fails. Two free functions beside
 * the chain fetch a descriptor and read the list of streams.
 */
#include "platform/gtk/portal/portal_chain.hpp"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace gtk_backend {
namespace {

constexpr const char* kRequest = "org.freedesktop.portal.Request";

}  // namespace

std::string portal_refusal(const GError& error, const char* interface, const char* method) {
  if (g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
      g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
    return "no desktop portal runs on this session (xdg-desktop-portal)";
  // A missing method is told like a missing interface: for the user both mean that the portal
  // cannot do this.
  if (g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
      g_error_matches(&error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD))
    return std::string("the desktop portal offers no ") + interface;
  return std::string("the desktop portal refused ") + interface + "." + method + ": " +
         error.message;
}

namespace {

// Lives on the heap from the call until its reply. The two names are kept as bare pointers, so
// they must outlast the call, as string constants do.
struct DescriptorCall {
  const char* interface;
  const char* method;
  std::string none_handed;
  TakeDescriptor take;
};

void on_descriptor(GObject* bus, GAsyncResult* result, gpointer data) {
  // Takes ownership back first, so that each return below frees the call, the cancelled one too.
  const std::unique_ptr<DescriptorCall> call(static_cast<DescriptorCall*>(data));
  GError* raw_error = nullptr;
  GUnixFDList* raw_fds = nullptr;
  VariantPtr reply(g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(bus), &raw_fds,
                                                                   result, &raw_error));
  ErrorPtr error(raw_error);
  std::unique_ptr<GUnixFDList, ObjectDeleter> fds(raw_fds);
  // Returns before `take` is run, as whoever cancelled may have destroyed what it refers to.
  if (error != nullptr && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  if (error != nullptr) {
    call->take(-1, portal_refusal(*error, call->interface, call->method));
    return;
  }
  gint32 index = -1;
  g_variant_get(reply.get(), "(h)", &index);
  // The reply's "h" is an index into the descriptor list, not a descriptor. g_unix_fd_list_get
  // duplicates the entry, so `take` owns the result and must close it, while the list closes its
  // own copy when it is freed.
  const int fd = fds != nullptr ? g_unix_fd_list_get(fds.get(), index, nullptr) : -1;
  call->take(fd, fd < 0 ? call->none_handed : std::string());
}

}  // namespace

void ask_portal_descriptor(GDBusConnection* bus, const char* interface, const char* method,
                           const std::string& session, GCancellable* cancellable,
                           std::string none_handed, TakeDescriptor take) {
  // Freed in on_descriptor, which GLib also runs when the call fails or is cancelled. The null in
  // the parameters below stands for an empty options dictionary.
  auto* call = new DescriptorCall{interface, method, std::move(none_handed), std::move(take)};
  g_dbus_connection_call_with_unix_fd_list(
      bus, kPortalName, kPortalPath, interface, method,
      g_variant_new("(oa{sv})", session.c_str(), nullptr), G_VARIANT_TYPE("(h)"),
      G_DBUS_CALL_FLAGS_NONE, kPortalCallTimeoutMs, nullptr, cancellable, on_descriptor, call);
}

std::vector<PortalStream> portal_streams_of(GVariant* results) {
  std::vector<PortalStream> streams;
  VariantPtr list(g_variant_lookup_value(results, "streams", G_VARIANT_TYPE("a(ua{sv})")));
  if (list == nullptr) return streams;
  GVariantIter iter;
  g_variant_iter_init(&iter, list.get());
  guint32 node = 0;
  GVariant* raw_properties = nullptr;
  // The "@a{sv}" gives a new reference on each round, which the VariantPtr in the body releases.
  while (g_variant_iter_next(&iter, "(u@a{sv})", &node, &raw_properties)) {
    VariantPtr properties(raw_properties);
    PortalStream stream{node};
    // A failed lookup leaves x and y at 0, so a stream of 1920 by 1080 without a position is kept
    // at 0,0, while one of 0 by 1080 is dropped below.
    g_variant_lookup(properties.get(), "position", "(ii)", &stream.x, &stream.y);
    if (g_variant_lookup(properties.get(), "size", "(ii)", &stream.width, &stream.height) &&
        stream.width > 0 && stream.height > 0)
      streams.push_back(stream);
  }
  return streams;
}

PortalChain::PortalChain(std::span<const PortalStep> steps, std::string access, Handlers handlers)
    : steps_(steps), access_(std::move(access)), handlers_(std::move(handlers)) {
  GError* raw_error = nullptr;
  bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
  ErrorPtr error(raw_error);
  if (bus_ == nullptr) {
    // Leaves the state at Failed, so Run never begins a step without a bus.
    Fail(std::string("there is no session bus to reach the desktop portal: ") + error->message);
    return;
  }
  // Builds the path under which the portal will put this connection's Requests, so that begin can
  // listen before it calls: the name ":1.42" becomes "1_42" and the prefix
  // "/org/freedesktop/portal/desktop/request/1_42/".
  std::string sender = g_dbus_connection_get_unique_name(bus_.get()) + 1;  // without the ':'
  std::replace(sender.begin(), sender.end(), '.', '_');
  request_prefix_ = std::string(kPortalPath) + "/request/" + sender + "/";
}

// The callbacks hold a bare pointer to the chain, so the pending call, signal, watch and timer
// must end with it.
PortalChain::~PortalChain() { end_request(true); }

PortalChain::State PortalChain::Run() {
  // begin leaves Idle at once, which makes a second Run harmless. At least one step must be asked,
  // as begin takes the index unchecked.
  if (state_ == State::Idle) begin(asked_from(0));
  return state_;
}

// Gives steps_.size() when no asked step is left, which answered reads as the end. With four steps
// of which step 2 is not asked, index 2 gives 3 and index 4 gives 4.
std::size_t PortalChain::asked_from(std::size_t index) const {
  while (index < steps_.size() && handlers_.asks && !handlers_.asks(index)) ++index;
  return index;
}

// Counted for the process, not the chain: two chains asking at once (the
// stop key's shortcut and the clicks' session) must not name the same
// Request or session.
std::string PortalChain::NewToken() {
  static unsigned tokens = 0;
  return "clickloom_" + std::to_string(getpid()) + "_" + std::to_string(++tokens);
}

void PortalChain::CloseSession(const std::string& session_path) const {
  // The bus is null when the constructor could not connect.
  if (bus_ == nullptr || session_path.empty()) return;
  g_dbus_connection_call(bus_.get(), kPortalName, session_path.c_str(),
                         "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  // Waits until the message is written, not until it is answered, so that the Close still goes out
  // when the process ends right after.
  g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
}

// Calls the step's method with a token of its own; its Response is
// listened for before the call, as it may come before the call returns.
void PortalChain::begin(std::size_t index) {
  step_ = index;
  state_ = State::Asking;
  const std::string token = NewToken();
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  handlers_.add_options(step_, options);
  listen(request_prefix_ + token);
  // A cancellable stays cancelled once used, so each step gets a new one; the old call keeps its
  // own and still ends as cancelled.
  cancellable_.reset(g_cancellable_new());
  g_dbus_connection_call(bus_.get(), kPortalName, kPortalPath, step().interface, step().method,
                         handlers_.parameters(step_, g_variant_builder_end(&options)),
                         G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, kPortalCallTimeoutMs,
                         cancellable_.get(), on_called, this);
}

// Overwrites the path and the subscription, so an earlier subscription must be ended first or its
// id is lost.
void PortalChain::listen(const std::string& request_path) {
  request_path_ = request_path;
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_.get(), kPortalName, kRequest, "Response", request_path_.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, on_response, this, nullptr);
}

// A cancelled call's object may be gone: nothing of it is touched.
void PortalChain::on_called(GObject* bus, GAsyncResult* result, gpointer data) {
  GError* raw_error = nullptr;
  VariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw_error));
  ErrorPtr error(raw_error);
  if (error != nullptr && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  static_cast<PortalChain*>(data)->called(reply.get(), error.get());
}

void PortalChain::called(GVariant* reply, const GError* error) {
  if (error != nullptr) {
    turned_down(portal_refusal(*error, step().interface, step().method), false);
    return;
  }
  const char* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  // A portal older than the handle tokens names its Request otherwise.
  if (request_path_ != path) {
    // The new path also replaces request_path_, so that a later Close reaches the Request the
    // portal really made.
    g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
    listen(path);
  }
  // A portal that ends while it is asked answers nothing.
  watch_ = g_bus_watch_name_on_connection(bus_.get(), kPortalName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                          nullptr, on_portal_vanished, this, nullptr);
  // The wait counts from the call's return; the call itself is bounded by kPortalCallTimeoutMs. If
  // the Response came first, end_request has cancelled the call and on_called stops before this,
  // so no timer is left for an answered step.
  timeout_ = g_timeout_add_seconds(step().answer_seconds, on_answer_timeout, this);
}

void PortalChain::on_response(GDBusConnection*, const char*, const char*, const char*, const char*,
                              GVariant* parameters, gpointer data) {
  auto* chain = static_cast<PortalChain*>(data);
  guint32 response = 2;
  GVariant* raw_results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &response, &raw_results);
  VariantPtr results(raw_results);
  // Must come before answered, which may begin the next step: ending afterwards would tear down
  // the new step's call and subscription. The Request has answered, so it needs no Close.
  chain->end_request(false);
  chain->answered(response, results.get());
}

void PortalChain::on_portal_vanished(GDBusConnection*, const char*, gpointer data) {
  auto* chain = static_cast<PortalChain*>(data);
  chain->Fail(std::string("the desktop portal stopped before it answered ") + chain->step().method);
}

gboolean PortalChain::on_answer_timeout(gpointer data) {
  auto* chain = static_cast<PortalChain*>(data);
  // This source ends by the return value below; without the zero, Fail would remove it a first
  // time through end_request.
  chain->timeout_ = 0;
  chain->Fail(std::string("the desktop portal gave no answer to ") + chain->step().method +
              " within " + std::to_string(chain->step().answer_seconds) + " seconds");
  return G_SOURCE_REMOVE;
}

// The portal's response code: 0 granted, 1 the user refused, 2 anything else.
void PortalChain::answered(guint32 response, GVariant* results) {
  if (response != 0) {
    turned_down(response == 1 ? "the " + access_ + " access was refused (" + step().method + ")"
                              : std::string("the desktop portal could not ") + step().method,
                response == 1);
    return;
  }
  // On false the handler has already called Fail, so the state is left as it is.
  if (!handlers_.take_results(step_, results)) return;
  // Asked after take_results, so what the answer gave can decide which steps are skipped.
  if (asked_from(step_ + 1) < steps_.size()) {
    begin(asked_from(step_ + 1));
  } else {
    state_ = State::Ready;
  }
}

void PortalChain::turned_down(std::string why_not, bool by_user) {
  if (handlers_.asks_again && handlers_.asks_again(step_, by_user)) {
    // After a failed call the subscription is still live and has to go before begin makes another.
    // Nothing here counts the restarts, so asks_again must say false at some point.
    end_request(true);
    begin(asked_from(0));
    return;
  }
  Fail(std::move(why_not));
}

void PortalChain::Fail(std::string why_not) {
  // Ends the request first, so that no late reply, signal or timer can act on a failed chain.
  end_request(true);
  why_not_ = std::move(why_not);
  state_ = State::Failed;
}

bool PortalChain::TakeSession(GVariant* results, const char* kind, std::string& session) {
  const char* handle = nullptr;
  if (!g_variant_lookup(results, "session_handle", "&s", &handle)) {
    Fail(std::string("the desktop portal opened no ") + kind + " session");
    return false;
  }
  // The "&s" lookup only borrows the text from `results`, so it is copied here while they are
  // alive.
  session = handle;
  return true;
}

// Stops listening for the step's answer and cancels its call, whose reply
// then touches nothing; `close` also closes its Request, which takes down a
// dialog that still shows.
void PortalChain::end_request(bool close) {
  // Each field is reset once released, which lets this run again with no effect, as it does in the
  // destructor after an answer. With no bus the fields are still empty and the bus is not touched.
  if (cancellable_ != nullptr) g_cancellable_cancel(cancellable_.get());
  cancellable_.reset();
  if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
  subscription_ = 0;
  if (watch_ != 0) g_bus_unwatch_name(watch_);
  watch_ = 0;
  if (timeout_ != 0) g_source_remove(timeout_);
  timeout_ = 0;
  if (close && !request_path_.empty()) {
    // Sent without a callback, so the reply needs nothing of the chain, which may be in its
    // destructor.
    g_dbus_connection_call(bus_.get(), kPortalName, request_path_.c_str(), kRequest, "Close",
                           nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  }
  request_path_.clear();
}

}  // namespace gtk_backend
