// A desktop portal of the test's own, on a private session bus: the
// RemoteDesktop and ScreenCast calls that the program makes, answered at
// once as a portal that the user has already consented to would answer
// them, on a thread of its own (the program's pointer calls wait for their
// replies on the main thread). What the program asked is kept for the test.
// ConnectToEIS hands over the descriptor that the test gives it.
#pragma once

#include <gio/gio.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tests {

class FakePortal {
 public:
  struct Behaviour {
    unsigned version = 2;
    // SelectDevices fails while a restore token is given (a token refused).
    bool refuses_tokens = false;
    // The restore token each Start returns (none when empty).
    std::string new_token = "fresh-token";
    // The pointer calls fail.
    bool pointer_fails = false;
    // The user refuses the consent: Start answers response 1.
    bool user_refuses = false;
  };
  // What SelectDevices was given, call by call.
  struct DeviceSelection {
    bool persist_mode_given = false;
    unsigned persist_mode = 0;
    std::string restore_token;
  };

  // Owns the portal's name on the bus at `address`.
  FakePortal(const std::string& address, Behaviour behaviour);
  ~FakePortal();
  FakePortal(const FakePortal&) = delete;
  FakePortal& operator=(const FakePortal&) = delete;

  std::vector<DeviceSelection> selections() const;
  int pointer_calls() const;
  // Session.Close calls of the started session.
  int session_closes() const;
  // The next ConnectToEIS hands over `fd` (the portal takes it); without
  // one it fails.
  void hand_over_emulated_input(int fd);
  // The portal closes the started session (Session.Closed).
  void close_session();

 private:
  static void on_method(GDBusConnection*, const char* sender, const char*, const char* interface,
                        const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                        gpointer data);
  static GVariant* on_property(GDBusConnection*, const char*, const char*, const char*,
                               const char* property, GError**, gpointer data);
  void method(const char* sender, const std::string& method, GVariant* parameters,
              GDBusMethodInvocation* invocation);
  void connect_to_eis(GDBusMethodInvocation* invocation);
  void answer_request(const char* sender, GVariant* options, GVariant* results,
                      GDBusMethodInvocation* invocation, guint32 response = 0);

  Behaviour behaviour_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<DeviceSelection> selections_;
  std::string session_;
  int pointer_calls_ = 0;
  int session_closes_ = 0;
  int emulated_input_fd_ = -1;
};

}  // namespace tests
