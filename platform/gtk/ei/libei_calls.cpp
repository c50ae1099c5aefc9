/*
 * Fills one table of function pointers from the libei found at run time, so that the program needs
 * no libei to start. The table is all or nothing: callers get either a pointer to a complete one
 * or null, and so test a single pointer instead of each call.
 */
#include "platform/gtk/ei/libei_calls.hpp"

#include "platform/gtk/run_time_library.hpp"

namespace gtk_backend {
namespace {

bool look_up_all(void* library, LibEi& calls) {
  // The chain stops at the first name not found, leaving the members after it unfilled, so a false
  // result means the table is unusable. A symbol carries no type: each name must stand beside the
  // member declared with its signature. A member added to LibEi needs its own line here.
  return look_up(library, "ei_new_sender", calls.new_sender) &&
         look_up(library, "ei_unref", calls.unref) &&
         look_up(library, "ei_configure_name", calls.configure_name) &&
         look_up(library, "ei_setup_backend_fd", calls.setup_backend_fd) &&
         look_up(library, "ei_get_fd", calls.get_fd) &&
         look_up(library, "ei_dispatch", calls.dispatch) &&
         look_up(library, "ei_get_event", calls.get_event) &&
         look_up(library, "ei_now", calls.now) &&
         look_up(library, "ei_event_get_type", calls.event_get_type) &&
         look_up(library, "ei_event_unref", calls.event_unref) &&
         look_up(library, "ei_event_get_seat", calls.event_get_seat) &&
         look_up(library, "ei_event_get_device", calls.event_get_device) &&
         look_up(library, "ei_seat_bind_capabilities", calls.seat_bind_capabilities) &&
         look_up(library, "ei_device_ref", calls.device_ref) &&
         look_up(library, "ei_device_unref", calls.device_unref) &&
         look_up(library, "ei_device_has_capability", calls.device_has_capability) &&
         look_up(library, "ei_device_get_region", calls.device_get_region) &&
         look_up(library, "ei_device_start_emulating", calls.device_start_emulating) &&
         look_up(library, "ei_device_pointer_motion_absolute",
                 calls.device_pointer_motion_absolute) &&
         look_up(library, "ei_device_button_button", calls.device_button_button) &&
         look_up(library, "ei_device_frame", calls.device_frame) &&
         look_up(library, "ei_region_get_x", calls.region_get_x) &&
         look_up(library, "ei_region_get_y", calls.region_get_y) &&
         look_up(library, "ei_region_get_width", calls.region_get_width) &&
         look_up(library, "ei_region_get_height", calls.region_get_height);
}

}  // namespace

// EmulatedInput calls through the result unchecked, so OpenEmulatedInput tests it for null before
// making one.
const LibEi* libei() {
  // The library's soname: version 1 is the stable interface.
  return load_library("libei.so.1", look_up_all);
}

}  // namespace gtk_backend
