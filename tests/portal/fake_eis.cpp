/*
 * Runs a libeis server inside the test process, through a table of calls looked up at run time.
 * The constructor checks the library, opens a context and watches its descriptor on the default
 * GLib main context; when it is readable, read_events lets the first client in, offers it a seat
 * and answers the seat's binding with a device. So the server receives something only while the
 * test iterates that context. The calls on the client and the device work on pointers that stay
 * null until the connection and the binding have been read.
 */
#include "tests/portal/fake_eis.hpp"

#include <glib-unix.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/gtk/ei/libei_calls.hpp"
#include "platform/gtk/run_time_library.hpp"

struct eis_event;
struct eis_seat;
struct eis_region;
struct eis_ping;

namespace tests {

// libeis's calls that the server makes, declared from libeis's
// documentation: Debian 12 has no libeis, and the test builds there too.
struct LibEis {
  eis* (*new_context)(void* user_data);
  eis* (*unref)(eis* context);
  int (*setup_backend_fd)(eis* context);
  int (*backend_fd_add_client)(eis* context);
  int (*get_fd)(eis* context);
  void (*dispatch)(eis* context);
  eis_event* (*get_event)(eis* context);
  int (*event_get_type)(eis_event* event);
  eis_event* (*event_unref)(eis_event* event);
  eis_client* (*event_get_client)(eis_event* event);
  const char* (*event_type_to_string)(int type);
  eis_client* (*client_ref)(eis_client* client);
  eis_client* (*client_unref)(eis_client* client);
  void (*client_connect)(eis_client* client);
  void (*client_disconnect)(eis_client* client);
  eis_seat* (*client_new_seat)(eis_client* client, const char* name);
  void (*seat_configure_capability)(eis_seat* seat, unsigned capability);
  void (*seat_add)(eis_seat* seat);
  eis_seat* (*seat_unref)(eis_seat* seat);
  eis_device* (*seat_new_device)(eis_seat* seat);
  void (*device_configure_name)(eis_device* device, const char* name);
  void (*device_configure_capability)(eis_device* device, unsigned capability);
  eis_region* (*device_new_region)(eis_device* device);
  void (*region_set_size)(eis_region* region, std::uint32_t width, std::uint32_t height);
  void (*region_set_offset)(eis_region* region, std::uint32_t x, std::uint32_t y);
  void (*region_add)(eis_region* region);
  eis_region* (*region_unref)(eis_region* region);
  void (*device_add)(eis_device* device);
  void (*device_remove)(eis_device* device);
  void (*device_pause)(eis_device* device);
  void (*device_resume)(eis_device* device);
  eis_device* (*device_unref)(eis_device* device);
  eis_ping* (*client_new_ping)(eis_client* client);
  void (*ping)(eis_ping* ping);
  eis_ping* (*ping_unref)(eis_ping* ping);
};

namespace {

// libeis's event types that the server reads, each checked against the
// library's own name for its number.
struct EventType {
  int number;
  const char* name;
};
constexpr EventType kClientConnect{1, "EIS_EVENT_CLIENT_CONNECT"};
constexpr EventType kSeatBind{3, "EIS_EVENT_SEAT_BIND"};
constexpr EventType kPong{90, "EIS_EVENT_PONG"};
constexpr EventType kMotionAbsolute{400, "EIS_EVENT_POINTER_MOTION_ABSOLUTE"};
constexpr EventType kButton{500, "EIS_EVENT_BUTTON_BUTTON"};
// The capabilities' bits are libei's.
constexpr unsigned kCapabilities[] = {gtk_backend::kEiPointerAbsolute, gtk_backend::kEiButton};

// The chain stops at the first name that is missing and gives false, so a library that lacks one
// of the calls is as good as none. Each member's type has to match the C function looked up for
// it, since a wrong signature would show only when it is called.
bool look_up_all(void* library, LibEis& calls) {
  using gtk_backend::look_up;
  return look_up(library, "eis_new", calls.new_context) &&
         look_up(library, "eis_unref", calls.unref) &&
         look_up(library, "eis_setup_backend_fd", calls.setup_backend_fd) &&
         look_up(library, "eis_backend_fd_add_client", calls.backend_fd_add_client) &&
         look_up(library, "eis_get_fd", calls.get_fd) &&
         look_up(library, "eis_dispatch", calls.dispatch) &&
         look_up(library, "eis_get_event", calls.get_event) &&
         look_up(library, "eis_event_get_type", calls.event_get_type) &&
         look_up(library, "eis_event_unref", calls.event_unref) &&
         look_up(library, "eis_event_get_client", calls.event_get_client) &&
         look_up(library, "eis_event_type_to_string", calls.event_type_to_string) &&
         look_up(library, "eis_client_ref", calls.client_ref) &&
         look_up(library, "eis_client_unref", calls.client_unref) &&
         look_up(library, "eis_client_connect", calls.client_connect) &&
         look_up(library, "eis_client_disconnect", calls.client_disconnect) &&
         look_up(library, "eis_client_new_seat", calls.client_new_seat) &&
         look_up(library, "eis_seat_configure_capability", calls.seat_configure_capability) &&
         look_up(library, "eis_seat_add", calls.seat_add) &&
         look_up(library, "eis_seat_unref", calls.seat_unref) &&
         look_up(library, "eis_seat_new_device", calls.seat_new_device) &&
         look_up(library, "eis_device_configure_name", calls.device_configure_name) &&
         look_up(library, "eis_device_configure_capability", calls.device_configure_capability) &&
         look_up(library, "eis_device_new_region", calls.device_new_region) &&
         look_up(library, "eis_region_set_size", calls.region_set_size) &&
         look_up(library, "eis_region_set_offset", calls.region_set_offset) &&
         look_up(library, "eis_region_add", calls.region_add) &&
         look_up(library, "eis_region_unref", calls.region_unref) &&
         look_up(library, "eis_device_add", calls.device_add) &&
         look_up(library, "eis_device_remove", calls.device_remove) &&
         look_up(library, "eis_device_pause", calls.device_pause) &&
         look_up(library, "eis_device_resume", calls.device_resume) &&
         look_up(library, "eis_device_unref", calls.device_unref) &&
         look_up(library, "eis_client_new_ping", calls.client_new_ping) &&
         look_up(library, "eis_ping", calls.ping) &&
         look_up(library, "eis_ping_unref", calls.ping_unref);
}

const LibEis* libeis() { return gtk_backend::load_library("libeis.so.1", look_up_all); }

}  // namespace

std::string FakeEis::why_unavailable() {
  // libei is asked for first, so where both libraries are missing only libei is named.
  if (gtk_backend::libei() == nullptr) return "this system has no libei.so.1";
  if (libeis() == nullptr) return "this system has no libeis.so.1 with the calls the test makes";
  return {};
}

FakeEis::FakeEis() : eis_(libeis()) {
  if (eis_ == nullptr) throw std::runtime_error(why_unavailable());
  // read_events compares plain numbers, so a library that numbered its events otherwise would be
  // misread in silence. Comparing names stops that here: 90, for example, has to be
  // EIS_EVENT_PONG. A number without a name is told as (nothing).
  for (const EventType& type : {kClientConnect, kSeatBind, kPong, kMotionAbsolute, kButton}) {
    const char* name = eis_->event_type_to_string(type.number);
    if (name == nullptr || std::strcmp(name, type.name) != 0)
      throw std::runtime_error(std::string("libeis names its event ") +
                               std::to_string(type.number) + " " +
                               (name != nullptr ? name : "(nothing)") + ", not " + type.name);
  }
  context_ = eis_->new_context(this);
  // The backend comes before the watch and before new_client_end, as both work on what it sets up.
  if (eis_->setup_backend_fd(context_) != 0) throw std::runtime_error("libeis took no backend");
  watch();
}

FakeEis::~FakeEis() {
  // The watch goes first, as its callback holds this object. watch_ is 0 while reading is held,
  // when the source is already gone. The references are dropped where they were taken: a server
  // that no client reached has only its context.
  if (watch_ != 0) g_source_remove(watch_);
  if (device_ != nullptr) eis_->device_unref(device_);
  if (seat_ != nullptr) eis_->seat_unref(seat_);
  if (client_ != nullptr) eis_->client_unref(client_);
  eis_->unref(context_);
}

// Each call makes a connection of its own, and the descriptor belongs to the caller. read_events
// lets in just the first client that connects.
int FakeEis::new_client_end() { return eis_->backend_fd_add_client(context_); }

void FakeEis::ask_round_trip() {
  // Needs a client that has been let in. The ping's reference can go once it is sent, as the
  // answer comes back as an event and is counted when the main loop reads it; while the server
  // holds, no answer is counted.
  eis_ping* ping = eis_->client_new_ping(client_);
  eis_->ping(ping);
  eis_->ping_unref(ping);
}

void FakeEis::disconnect() { eis_->client_disconnect(client_); }

// device_ keeps its reference and stays non-null, so a later seat binding gives no new device.
void FakeEis::remove_device() { eis_->device_remove(device_); }

void FakeEis::replace_device() {
  remove_device();
  // device_unref returns null, so device_ is empty until give_device fills it. The removal is sent
  // before the new device is announced.
  device_ = eis_->device_unref(device_);
  give_device();
}

void FakeEis::pause_device() {
  // The pause is sent before reading starts again: in the other order the client's start could be
  // read first, and the pause would come too late. Where the server did not hold, watch_ is not 0
  // and the watch in place is kept, since a second one would overwrite its id.
  eis_->device_pause(device_);
  if (watch_ == 0) watch();
}

void FakeEis::resume_device() { eis_->device_resume(device_); }

void FakeEis::watch() {
  watch_ = g_unix_fd_add(eis_->get_fd(context_), G_IO_IN, on_readable, this);
}

gboolean FakeEis::on_readable(gint, GIOCondition, gpointer data) {
  auto* server = static_cast<FakeEis*>(data);
  server->read_events();
  // read_events sets watch_ to 0 where it holds; the return value then removes the source, so
  // nothing else may remove it by its id.
  return server->watch_ != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

// One region of 1280 x 1024 at the desktop's origin, resumed at once.
void FakeEis::give_device() {
  device_ = eis_->seat_new_device(seat_);
  // Name, capabilities and region are set before device_add, which announces the device to the
  // client as it stands then.
  eis_->device_configure_name(device_, "test pointer");
  for (unsigned capability : kCapabilities) eis_->device_configure_capability(device_, capability);
  eis_region* region = eis_->device_new_region(device_);
  eis_->region_set_offset(region, 0, 0);
  eis_->region_set_size(region, 1280, 1024);
  eis_->region_add(region);
  eis_->region_unref(region);
  eis_->device_add(device_);
  // A device starts out paused, and the client may send nothing on it until it is resumed.
  resume_device();
}

// The client is let in and offered the seat; the seat bound, it is given
// the device.
void FakeEis::read_events() {
  // Reads what the socket has and queues it as events, which the loop takes until the queue gives
  // null. One readable socket may bring several events or none.
  eis_->dispatch(context_);
  while (eis_event* event = eis_->get_event(context_)) {
    const int type = eis_->event_get_type(event);
    if (type == kClientConnect.number && client_ == nullptr) {
      // The event only lends its client, so a reference is taken to keep client_ valid once the
      // event is released.
      client_ = eis_->client_ref(eis_->event_get_client(event));
      eis_->client_connect(client_);
      seat_ = eis_->client_new_seat(client_, "seat");
      for (unsigned capability : kCapabilities) eis_->seat_configure_capability(seat_, capability);
      eis_->seat_add(seat_);
    } else if (type == kSeatBind.number && device_ == nullptr) {
      give_device();
      // Events still queued wait in libeis until pause_device watches again. The event is released
      // here because the return skips the release at the loop's end. holds_ stays set, but with
      // device_ filled no later binding holds again.
      if (holds_) {
        eis_->event_unref(event);
        watch_ = 0;  // removed as this read returns
        return;
      }
    } else if (type == kMotionAbsolute.number || type == kButton.number) {
      // Each event counts as one: a motion, a press and a release make 3.
      ++pointer_events_;
    } else if (type == kPong.number) {
      ++pongs_;
    }
    eis_->event_unref(event);
  }
}

}  // namespace tests
