// libei's sender side on the GLib main loop: its descriptor is watched like
// any window event, and each event read moves the connection on (a seat
// offered is bound for the absolute pointer and the buttons; a device
// given, once resumed, is emulated on). Nothing here waits. Once ready,
// whatever takes the device away from the program ends remote control: a
// disconnect, a device removed (and none given in its place), or a device
// paused when an event is due (a pause alone does not: the desktop pauses
// its devices for moments).
#include "platform/gtk/ei/ei_pointer.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/ei/libei_calls.hpp"
#include "platform/gtk/session/screen_areas.hpp"

namespace gtk_backend {
namespace {

// The desktop gives its devices at once after the connection; a device
// that never comes means it offers none that the program can use.
constexpr guint kDeviceAnswerSeconds = 10;

class EmulatedInput final : public PointerPath {
 public:
  explicit EmulatedInput(int fd) : ei_(libei()) {
    context_ = ei_->new_sender(this);
    ei_->configure_name(context_, g_get_prgname() != nullptr ? g_get_prgname() : "clickloom");
    // libei owns the descriptor from here, also when it refuses it.
    if (ei_->setup_backend_fd(context_, fd) < 0) {
      fail("libei could not take the desktop's emulated-input connection");
      return;
    }
    watch_ =
        g_unix_fd_add(ei_->get_fd(context_),
                      static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_readable, this);
    timeout_ = g_timeout_add_seconds(kDeviceAnswerSeconds, on_no_device, this);
    read_events();
  }

  ~EmulatedInput() override {
    stop_watching();
    forget(pointer_);
    forget(buttons_);
    ei_->unref(context_);
  }
  EmulatedInput(const EmulatedInput&) = delete;
  EmulatedInput& operator=(const EmulatedInput&) = delete;

  Readiness Prepare() override {
    if (ended_) return Readiness::Ended;
    if (!why_not_.empty()) return Readiness::Failed;
    return pointer_.resumed && buttons_.resumed ? Readiness::Ready : Readiness::Pending;
  }

  std::string why_not() const override { return why_not_; }

  // libei's absolute positions are the desktop's logical pixels, within one
  // of the device's regions; a device without regions takes the whole desktop.
  void MoveTo(std::int32_t x, std::int32_t y) override {
    if (!usable(pointer_)) return;
    const std::vector<ScreenArea> areas = regions();
    double at_x = x, at_y = y;
    if (!areas.empty()) {
      const AreaPoint point = place_on_areas(areas, x, y);
      at_x = areas[point.area].x + point.x;
      at_y = areas[point.area].y + point.y;
    }
    ei_->device_pointer_motion_absolute(pointer_.device, at_x, at_y);
    ei_->device_frame(pointer_.device, ei_->now(context_));
  }

  void Button(int button, bool pressed) override {
    if (!usable(buttons_)) return;
    ei_->device_button_button(buttons_.device, button == 3 ? BTN_RIGHT : BTN_LEFT, pressed);
    ei_->device_frame(buttons_.device, ei_->now(context_));
  }

 private:
  // A device the program emulates on, and whether the desktop lets it now.
  struct Device {
    ei_device* device = nullptr;
    bool resumed = false;
  };

  // A failure removes this watch itself.
  static gboolean on_readable(gint, GIOCondition condition, gpointer data) {
    auto* input = static_cast<EmulatedInput*>(data);
    input->read_events();
    if (input->watch_ != 0 && (condition & (G_IO_HUP | G_IO_ERR)) != 0)
      input->lose("the desktop closed its emulated-input connection");
    return input->watch_ != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  static gboolean on_no_device(gpointer data) {
    auto* input = static_cast<EmulatedInput*>(data);
    input->timeout_ = 0;
    if (input->Prepare() == Readiness::Pending)
      input->fail("the desktop's emulated input gave no absolute pointer with buttons within " +
                  std::to_string(kDeviceAnswerSeconds) + " seconds");
    return G_SOURCE_REMOVE;
  }

  // What the events read at once took away.
  struct Losses {
    bool disconnected = false;
    bool device_removed = false;
  };

  // The events read at once are one answer of the desktop: a disconnect
  // comes after the removal of every device, and is the reason told; a
  // device removed with another given in its place (mutter replaces its
  // absolute devices when the monitors change) takes nothing away.
  void read_events() {
    ei_->dispatch(context_);
    Losses losses;
    for (ei_event* event = nullptr; (event = ei_->get_event(context_)) != nullptr;) {
      take(event, losses);
      ei_->event_unref(event);
    }
    if (losses.disconnected) {
      lose("the desktop ended its emulated input");
    } else if (losses.device_removed && was_ready_ &&
               (pointer_.device == nullptr || buttons_.device == nullptr)) {
      lose("the desktop removed the device that the clicks go through");
    }
  }

  void take(ei_event* event, Losses& losses) {
    switch (static_cast<EiEventType>(ei_->event_get_type(event))) {
      case EiEventType::SeatAdded:
        ei_->seat_bind_capabilities(ei_->event_get_seat(event), kEiPointerAbsolute, kEiButton,
                                    nullptr);
        break;
      case EiEventType::DeviceAdded:
        added(ei_->event_get_device(event));
        break;
      case EiEventType::DeviceResumed:
        resumed(ei_->event_get_device(event), true);
        break;
      case EiEventType::DevicePaused:
        resumed(ei_->event_get_device(event), false);
        break;
      case EiEventType::DeviceRemoved:
        if (forget_kept(ei_->event_get_device(event))) losses.device_removed = true;
        break;
      case EiEventType::Disconnect:
        losses.disconnected = true;
        break;
      default:
        break;
    }
  }

  // The first device that moves absolutely, and the first that presses
  // buttons: one device on GNOME and KDE, but the protocol allows two.
  void added(ei_device* device) {
    if (pointer_.device == nullptr && ei_->device_has_capability(device, kEiPointerAbsolute))
      pointer_.device = ei_->device_ref(device);
    if (buttons_.device == nullptr && ei_->device_has_capability(device, kEiButton))
      buttons_.device = ei_->device_ref(device);
  }

  void resumed(ei_device* device, bool now_resumed) {
    bool ours = false;
    for (Device* kept : {&pointer_, &buttons_}) {
      if (kept->device != device) continue;
      kept->resumed = now_resumed;
      ours = true;
    }
    if (ours && now_resumed) ei_->device_start_emulating(device, ++sequence_);
    if (pointer_.resumed && buttons_.resumed) was_ready_ = true;
  }

  // Whether the device was one of those kept; the next one given with its
  // capability takes its place.
  bool forget_kept(ei_device* device) {
    bool kept_it = false;
    for (Device* kept : {&pointer_, &buttons_}) {
      if (kept->device != device) continue;
      forget(*kept);
      kept_it = true;
    }
    return kept_it;
  }

  void forget(Device& device) {
    if (device.device != nullptr) ei_->device_unref(device.device);
    device = {};
  }

  // An event that the device cannot take now would be a click lost.
  bool usable(const Device& device) {
    if (ended_ || !why_not_.empty()) return false;
    if (device.device != nullptr && device.resumed) return true;
    lose("the desktop had paused the device that the clicks go through when a click was due");
    return false;
  }

  std::vector<ScreenArea> regions() const {
    std::vector<ScreenArea> areas;
    for (std::size_t i = 0;; ++i) {
      ei_region* region = ei_->device_get_region(pointer_.device, i);
      if (region == nullptr) break;
      const auto width = static_cast<std::int32_t>(ei_->region_get_width(region));
      const auto height = static_cast<std::int32_t>(ei_->region_get_height(region));
      if (width <= 0 || height <= 0) continue;
      areas.push_back({static_cast<std::int32_t>(ei_->region_get_x(region)),
                       static_cast<std::int32_t>(ei_->region_get_y(region)), width, height,
                       static_cast<double>(width), static_cast<double>(height)});
    }
    return areas;
  }

  void fail(std::string why_not) {
    why_not_ = std::move(why_not);
    stop_watching();
  }

  // Before the path was first ready, a failure like any other; after, the
  // end of remote control, told to the session at once.
  void lose(std::string why) {
    if (!was_ready_) {
      fail(std::move(why));
      return;
    }
    ended_ = true;
    stop_watching();
    if (on_break) on_break({desktop::ClickPathBreak::Kind::DesktopEnded, std::move(why)});
  }

  void stop_watching() {
    if (watch_ != 0) g_source_remove(watch_);
    watch_ = 0;
    if (timeout_ != 0) g_source_remove(timeout_);
    timeout_ = 0;
  }

  const LibEi* ei_;
  ei* context_ = nullptr;
  guint watch_ = 0;
  guint timeout_ = 0;
  Device pointer_;
  Device buttons_;
  std::uint32_t sequence_ = 0;
  std::string why_not_;
  // Both devices were resumed once; the desktop took them away since.
  bool was_ready_ = false;
  bool ended_ = false;
};

}  // namespace

bool EmulatedInputAvailable() { return libei() != nullptr; }

std::unique_ptr<PointerPath> OpenEmulatedInput(int fd) {
  if (libei() == nullptr) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<EmulatedInput>(fd);
}

}  // namespace gtk_backend
