/*
 * Answers the portal's D-Bus calls on a thread with a main context, loop and connection of its
 * own, while the test's thread reads what was asked. A call comes in at on_method and is told
 * apart in method by its name alone; it gets a direct reply or a request path followed by a
 * Response signal. The counts, the selections and the emulated-input descriptor are shared between
 * the threads under mutex_. The context, loop and connection are made before the constructor
 * returns, and the session's closing and the final quit are handed to that context.
 */
#include "tests/portal/fake_portal.hpp"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <stdexcept>
#include <utility>

namespace tests {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
// The session's object is registered at the start and its path given to each CreateSession, so
// sessions are not told apart.
constexpr const char* kSessionPath = "/org/freedesktop/portal/desktop/session/fake/one";

// GDBus checks a call against these signatures before on_method sees it, so method can rely on the
// number and types of the arguments.
constexpr const char* kInterfaces = R"(<node>
  <interface name="org.freedesktop.portal.RemoteDesktop">
    <method name="CreateSession"><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
    <method name="SelectDevices"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
    <method name="Start"><arg type="o" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
    <method name="NotifyPointerMotionAbsolute"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="u" direction="in"/><arg type="d" direction="in"/><arg type="d" direction="in"/></method>
    <method name="NotifyPointerButton"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="in"/></method>
    <method name="ConnectToEIS"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="h" direction="out"/></method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.ScreenCast">
    <method name="SelectSources"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
  </interface>
</node>)";
constexpr const char* kSessionInterface = R"(<node>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
  </interface>
</node>)";

// An empty array has no child to take its type from, so the type is given. The variant is
// floating, and the g_variant_new that it is passed to takes it over.
GVariant* empty_results() { return g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0); }

}  // namespace

FakePortal::FakePortal(const std::string& address, Behaviour behaviour)
    : behaviour_(std::move(behaviour)) {
  std::promise<std::string> started;
  std::future<std::string> result = started.get_future();
  thread_ = std::thread([this, address, &started] {
    context_ = g_main_context_new();
    // GDBus delivers calls in the context that was the thread's default when the object was
    // registered, so the push comes before the registrations. Otherwise the calls would wait for
    // the default main loop, on a thread that may be blocked waiting for their replies.
    g_main_context_push_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    GError* error = nullptr;
    bus_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    for (const auto& [path, interfaces] :
         {std::pair{kPortalPath, kInterfaces}, std::pair{kSessionPath, kSessionInterface}}) {
      GDBusNodeInfo* node = bus_ != nullptr && error == nullptr
                                ? g_dbus_node_info_new_for_xml(interfaces, &error)
                                : nullptr;
      // Also the way out when the connection failed: bus_ is null, node stays null, and error is
      // kept for the constructor to tell.
      if (node == nullptr) break;
      static const GDBusInterfaceVTable vtable = {on_method, on_property, nullptr, {}};
      for (GDBusInterfaceInfo** interface = node->interfaces; *interface != nullptr; ++interface)
        g_dbus_connection_register_object(bus_, path, *interface, &vtable, this, nullptr, &error);
      g_dbus_node_info_unref(node);
    }
    // The name is asked for after the objects are registered, so a client that sees the name finds
    // them there. Calls that arrive before the loop runs wait in the context.
    GVariant* owned =
        error == nullptr
            ? g_dbus_connection_call_sync(
                  bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "RequestName", g_variant_new("(su)", kPortalName, 4u /* do not queue */),
                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error)
            : nullptr;
    if (owned != nullptr) g_variant_unref(owned);
    // An empty string means success. Passing it through the promise also makes context_, loop_ and
    // bus_, written above, visible to the test's thread.
    started.set_value(error != nullptr ? error->message : "");
    if (error != nullptr) g_error_free(error);
    g_main_loop_run(loop_);
    if (bus_ != nullptr) {
      // Closing the connection gives the name back to the bus, which is how a client learns that
      // the portal has left.
      g_dbus_connection_close_sync(bus_, nullptr, nullptr);
      g_object_unref(bus_);
    }
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  });
  const std::string why_not = result.get();
  if (!why_not.empty()) {
    g_main_loop_quit(loop_);
    // Joined before the throw: the destructor does not run for an object whose constructor throws,
    // and a std::thread destroyed while joinable ends the process.
    thread_.join();
    throw std::runtime_error("the fake portal did not start: " + why_not);
  }
}

FakePortal::~FakePortal() {
  // A descriptor that no ConnectToEIS has taken still belongs to the portal; -1 stands for none.
  if (emulated_input_fd_ >= 0) close(emulated_input_fd_);
  g_main_context_invoke(
      context_,
      [](gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop_);
  // The thread uses the other members until it ends, so it has to be over before they are
  // destroyed.
  thread_.join();
}

std::vector<FakePortal::DeviceSelection> FakePortal::selections() const {
  // The portal's thread may be adding a selection, so the copy is made under the lock.
  const std::lock_guard lock(mutex_);
  return selections_;
}

int FakePortal::pointer_calls() const {
  const std::lock_guard lock(mutex_);
  return pointer_calls_;
}

int FakePortal::session_closes() const {
  const std::lock_guard lock(mutex_);
  return session_closes_;
}

void FakePortal::hand_over_emulated_input(int fd) {
  const std::lock_guard lock(mutex_);
  emulated_input_fd_ = fd;
}

void FakePortal::close_session() {
  g_main_context_invoke(
      context_,
      [](gpointer data) {
        auto* portal = static_cast<FakePortal*>(data);
        // Without a destination the signal goes to whoever listens for it on the bus. It may go
        // out after close_session has returned, so a test has to wait for its effect.
        g_dbus_connection_emit_signal(portal->bus_, nullptr, kSessionPath,
                                      "org.freedesktop.portal.Session", "Closed",
                                      g_variant_new("(@a{sv})", empty_results()), nullptr);
        return G_SOURCE_REMOVE;
      },
      this);
}

void FakePortal::on_method(GDBusConnection*, const char* sender, const char*, const char*,
                           const char* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer data) {
  static_cast<FakePortal*>(data)->method(sender, method, parameters, invocation);
}

GVariant* FakePortal::on_property(GDBusConnection*, const char*, const char*, const char*,
                                  const char*, GError**, gpointer data) {
  return g_variant_new_uint32(static_cast<FakePortal*>(data)->behaviour_.version);
}

void FakePortal::method(const char* sender, const std::string& method, GVariant* parameters,
                        GDBusMethodInvocation* invocation) {
  if (method.starts_with("NotifyPointer")) {
    {
      const std::lock_guard lock(mutex_);
      // Counts motion and button calls together, and before the failure is chosen, so a call that
      // fails counts too.
      ++pointer_calls_;
    }
    if (behaviour_.pointer_fails) {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                                 "Session is not active");
    } else {
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
    return;
  }
  if (method == "Close") {
    const std::lock_guard lock(mutex_);
    ++session_closes_;
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  if (method == "ConnectToEIS") {
    connect_to_eis(invocation);
    return;
  }
  // The methods left have their options last: child 0 of 1 for CreateSession, 1 of 2 for
  // SelectDevices and SelectSources, 2 of 3 for Start. SelectSources matches no branch below and
  // is answered with empty results.
  GVariant* options = g_variant_get_child_value(parameters, g_variant_n_children(parameters) - 1);
  GVariantDict results;
  g_variant_dict_init(&results, nullptr);
  if (method == "CreateSession") {
    g_variant_dict_insert(&results, "session_handle", "s", kSessionPath);
  } else if (method == "SelectDevices") {
    DeviceSelection selection;
    // False where the key is missing or holds another type, which tells a mode of 0 from no mode
    // at all.
    selection.persist_mode_given =
        g_variant_lookup(options, "persist_mode", "u", &selection.persist_mode);
    const char* token = nullptr;
    // The pointer is lent from options, so the token is copied while options is still held.
    if (g_variant_lookup(options, "restore_token", "&s", &token)) selection.restore_token = token;
    {
      const std::lock_guard lock(mutex_);
      // Kept before the refusal below, so a refused token and a second try without it show as two
      // entries.
      selections_.push_back(selection);
    }
    if (behaviour_.refuses_tokens && !selection.restore_token.empty()) {
      // This refusal is an error on the call itself, with no Response to follow. The return skips
      // the end of the method, so options and results are released here.
      g_variant_unref(options);
      g_variant_dict_clear(&results);
      g_dbus_method_invocation_return_dbus_error(
          invocation, "org.freedesktop.DBus.Error.InvalidArgs", "Invalid restore token");
      return;
    }
  } else if (method == "Start") {
    g_variant_dict_insert(&results, "devices", "u", 2u);
    GVariantBuilder stream;
    g_variant_builder_init(&stream, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&stream, "{sv}", "position", g_variant_new("(ii)", 0, 0));
    g_variant_builder_add(&stream, "{sv}", "size", g_variant_new("(ii)", 1280, 1024));
    GVariantBuilder streams;
    g_variant_builder_init(&streams, G_VARIANT_TYPE("a(ua{sv})"));
    // Adding the builder uses it up, so stream is not ended separately. Its area, 1280 x 1024 from
    // 0, 0, is that of the region FakeEis gives.
    g_variant_builder_add(&streams, "(ua{sv})", 41u, &stream);
    g_variant_dict_insert_value(&results, "streams", g_variant_builder_end(&streams));
    if (!behaviour_.new_token.empty())
      g_variant_dict_insert(&results, "restore_token", "s", behaviour_.new_token.c_str());
  }
  // Start's results are filled in even when the user refuses; the response alone tells the
  // refusal.
  const guint32 response = method == "Start" && behaviour_.user_refuses ? 1u : 0u;
  answer_request(sender, options, g_variant_dict_end(&results), invocation, response);
  g_variant_unref(options);
}

void FakePortal::connect_to_eis(GDBusMethodInvocation* invocation) {
  int fd = -1;
  {
    const std::lock_guard lock(mutex_);
    // Leaves -1 behind, so a descriptor is handed over once and the next call fails until the test
    // gives another.
    fd = std::exchange(emulated_input_fd_, -1);
  }
  if (fd < 0) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                               "No emulated input here");
    return;
  }
  GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes the descriptor
  // The 0 is an index into the list, not a descriptor. The reply keeps its own reference to the
  // list.
  g_dbus_method_invocation_return_value_with_unix_fd_list(invocation, g_variant_new("(h)", 0), fds);
  g_object_unref(fds);
}

// The Request's path as the portal makes it from the caller's name and its
// handle token; its Response follows the call's reply.
void FakePortal::answer_request(const char* sender, GVariant* options, GVariant* results,
                                GDBusMethodInvocation* invocation, guint32 response) {
  // Stays in use where the options hold no handle_token, as a failed lookup leaves it alone.
  const char* token = "t";
  g_variant_lookup(options, "handle_token", "&s", &token);
  // Skips the leading colon: the sender :1.42 becomes 1.42, then 1_42, and without a token the
  // path ends in /request/1_42/t.
  std::string caller = sender + 1;
  std::replace(caller.begin(), caller.end(), '.', '_');
  const std::string request = std::string(kPortalPath) + "/request/" + caller + "/" + token;
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
  // Sent to the caller alone and on the connection that carried the reply, so it arrives after it.
  g_dbus_connection_emit_signal(bus_, sender, request.c_str(), "org.freedesktop.portal.Request",
                                "Response", g_variant_new("(u@a{sv})", response, results), nullptr);
}

}  // namespace tests
