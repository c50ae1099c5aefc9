// The calls of libei (the library for emulated input that GNOME 45+ and
// KDE 6.1+ serve through the remote-desktop portal) that the program makes,
// declared here from libei's public documentation and looked up at run
// time: Debian 12 has no libei, and the programs must start there too.
#pragma once

#include <cstddef>
#include <cstdint>

struct ei;
struct ei_event;
struct ei_seat;
struct ei_device;
struct ei_region;

namespace gtk_backend {

// libei's event types and device capabilities that the program reads.
enum class EiEventType : int {
  Connect = 1,
  Disconnect = 2,
  SeatAdded = 3,
  SeatRemoved = 4,
  DeviceAdded = 5,
  DeviceRemoved = 6,
  DevicePaused = 7,
  DeviceResumed = 8,
};
enum EiCapability : unsigned {
  kEiPointerAbsolute = 1u << 1,
  kEiButton = 1u << 5,
};

struct LibEi {
  ei* (*new_sender)(void* user_data);
  ei* (*unref)(ei* context);
  void (*configure_name)(ei* context, const char* name);
  int (*setup_backend_fd)(ei* context, int fd);
  int (*get_fd)(ei* context);
  void (*dispatch)(ei* context);
  ei_event* (*get_event)(ei* context);
  std::uint64_t (*now)(ei* context);
  int (*event_get_type)(ei_event* event);
  ei_event* (*event_unref)(ei_event* event);
  ei_seat* (*event_get_seat)(ei_event* event);
  ei_device* (*event_get_device)(ei_event* event);
  // Variadic: capabilities, ended by a null pointer.
  void (*seat_bind_capabilities)(ei_seat* seat, ...);
  ei_device* (*device_ref)(ei_device* device);
  ei_device* (*device_unref)(ei_device* device);
  bool (*device_has_capability)(ei_device* device, unsigned capability);
  ei_region* (*device_get_region)(ei_device* device, std::size_t index);
  void (*device_start_emulating)(ei_device* device, std::uint32_t sequence);
  void (*device_pointer_motion_absolute)(ei_device* device, double x, double y);
  void (*device_button_button)(ei_device* device, std::uint32_t button, bool pressed);
  void (*device_frame)(ei_device* device, std::uint64_t time);
  std::uint32_t (*region_get_x)(ei_region* region);
  std::uint32_t (*region_get_y)(ei_region* region);
  std::uint32_t (*region_get_width)(ei_region* region);
  std::uint32_t (*region_get_height)(ei_region* region);
};

// libei's calls, loaded on the first call and kept; nothing where the
// system has no libei (or one that lacks a call the program makes).
const LibEi* libei();

}  // namespace gtk_backend
