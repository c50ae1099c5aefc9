/*
 * Starts one dbus-daemon for the whole run, makes it the process's session bus and gives the tests
 * their ways to wait. main sets the configuration first, then SetUp starts the daemon and stores
 * its address, so private_bus_address is empty until the tests run.
 */
#include "tests/portal/portal_test_bus.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/temp_folder.hpp"

namespace tests {
namespace {

// The bus's configuration: the build's own, or the one named by the run's
// first argument (where the tests run in another system's root).
std::string bus_config = CLICKLOOM_BARE_BUS_CONFIG;
std::string address;

class PrivateBus : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string config_option = "--config-file=" + bus_config;
    // --nofork keeps the daemon under the pid that TearDown signals, and the address is printed to
    // standard output, the pipe read below.
    const char* argv[] = {"dbus-daemon", config_option.c_str(), "--nofork", "--print-address=1",
                          nullptr};
    gint output = -1;
    GError* error = nullptr;
    ASSERT_TRUE(g_spawn_async_with_pipes(
        nullptr, const_cast<char**>(argv), nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
        nullptr, &daemon_, nullptr, &output, nullptr, &error))
        << error->message;
    // Read a byte at a time up to the newline. A daemon that ends without an address closes the
    // pipe, and line stays empty.
    std::string line;
    char c = 0;
    while (read(output, &c, 1) == 1 && c != '\n') line += c;
    close(output);
    ASSERT_FALSE(line.empty()) << "the bus gave no address";
    address = line;
    // Set before the first test, as GLib shares one session-bus connection once it is made.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // No backend files: the portal's own answers decide. No compositor:
    // the streams stand for the monitors.
    setenv("XDG_DESKTOP_PORTAL_DIR", (folder_.path() + "/no-portals").c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override {
    // daemon_ is 0 where nothing was spawned, and kill with 0 would signal the test's own process
    // group.
    if (daemon_ > 0) kill(daemon_, SIGTERM);
  }

 private:
  TempFolder folder_;
  GPid daemon_ = 0;
};

}  // namespace

const std::string& private_bus_address() { return address; }

bool pump_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The iteration below blocks until some source is ready. This one wakes it every 20 ms, so the
  // deadline is noticed even when nothing arrives.
  const guint tick = g_timeout_add(
      20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline)
    g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);
  return done();
}

void settle_with_the_bus() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  // The bus handles a connection's messages in order, so the reply means that what was sent
  // earlier on this connection has been dealt with.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping",
      nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  if (reply != nullptr) g_variant_unref(reply);
  g_object_unref(bus);
}

gtk_backend::PointerPath::Readiness prepared(gtk_backend::PointerPath& path) {
  using Readiness = gtk_backend::PointerPath::Readiness;
  Readiness readiness = path.Prepare();
  // Each check calls Prepare again, once more after the outcome is known. After five seconds
  // without one, Pending is returned.
  pump_until([&] { return (readiness = path.Prepare()) != Readiness::Pending; });
  return readiness;
}

}  // namespace tests

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest has taken its own options out of argv, so what is left at 1 is the
  // configuration's path.
  if (argc > 1) tests::bus_config = argv[1];
  ::testing::AddGlobalTestEnvironment(new tests::PrivateBus);
  return RUN_ALL_TESTS();
}
