// An emulated-input server of the test's own, as a desktop's compositor
// serves a portal's ConnectToEIS: libeis (loaded at run time, as the
// program loads libei) on one end of a socket pair, read on the GLib main
// loop of the test's thread. It offers one seat with an absolute pointer
// and buttons, gives one device with one region and resumes it, and counts
// the pointer events it receives; the test takes the device away.
#pragma once

#include <glib.h>

#include <string>

struct eis;
struct eis_client;
struct eis_seat;
struct eis_device;

namespace tests {

struct LibEis;

class FakeEis {
 public:
  // Empty where this system has the libraries of both ends, else why not.
  static std::string why_unavailable();

  FakeEis();
  ~FakeEis();
  FakeEis(const FakeEis&) = delete;
  FakeEis& operator=(const FakeEis&) = delete;

  // The client's end of a new connection, for the portal to hand over.
  int new_client_end();

  // Motion and button events received from the client.
  int pointer_events() const { return pointer_events_; }
  // Round trips the client has answered: one asked after a change has
  // been answered once the client has read the change.
  int answered_round_trips() const { return pongs_; }
  void ask_round_trip();

  // libeis 1.4 (Debian 13's) pauses only a device whose client has not
  // started emulating on it, which it learns as it reads the client's
  // socket. So where the test pauses the device, the server stops reading
  // once it resumed the device, until the pause.
  void hold_before_the_clients_start() { holds_ = true; }

  void disconnect();
  void remove_device();
  // Removes the device and gives another in its place, at once.
  void replace_device();
  // Reads on where it held.
  void pause_device();
  void resume_device();

 private:
  static gboolean on_readable(gint, GIOCondition, gpointer data);
  void watch();
  void read_events();
  void give_device();

  const LibEis* eis_;
  eis* context_ = nullptr;
  guint watch_ = 0;
  eis_client* client_ = nullptr;
  eis_seat* seat_ = nullptr;
  eis_device* device_ = nullptr;
  int pointer_events_ = 0;
  int pongs_ = 0;
  bool holds_ = false;
};

}  // namespace tests
