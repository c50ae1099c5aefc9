/*
 * Opens a connection to the Wayland compositor and keeps its state current: the bound globals, the
 * place of each output, the keyboard map. Registry events create the proxies, and their listeners
 * get the Connection or one Output as `data` and write into it. connect_wayland runs the first
 * exchanges in a blocking way, then leaves the socket to the GLib main loop, where on_readable
 * dispatches what comes later. Escape presses and pointer events go on through on_escape_pressed
 * and pointer_listener, which may be null or change between events. output_places and
 * output_layout read whatever the last dispatched events left.
 */
#include "platform/gtk/wayland/wayland_connection.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "layer_shell-client-protocol.h"
#include "platform/gtk/wayland/wayland_keymap.hpp"
#include "virtual_pointer-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace gtk_backend {
namespace {

// One output's place in the layout: from xdg-output's logical geometry, or,
// where the compositor offers no xdg-output, from wl_output's own.
struct Output {
  wl_output* output = nullptr;
  zxdg_output_v1* xdg_output = nullptr;
  // global_removed gets only this number, so it is the key by which a vanished output is found
  // again.
  std::uint32_t name = 0;  // the registry's name of the global
  // Zero until the events have come; output_places leaves out an output whose width or height is
  // still zero.
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t mode_width = 0, mode_height = 0, scale = 1;
  // Once true it stays true: output_geometry and output_done then step back, so a later wl_output
  // event cannot overwrite the logical values with its own.
  bool logical = false;  // x..height came from xdg-output
};

// Every WaylandConnection is one of these, made by connect_wayland.
struct Connection : WaylandConnection {
  zxdg_output_manager_v1* xdg_output_manager = nullptr;
  wl_keyboard* keyboard = nullptr;
  WaylandKeymap keymap;
  wl_pointer* pointer = nullptr;
  // Held by pointer because the output listeners keep the Output's address as their data; growing
  // the vector moves the pointers, not the Outputs.
  std::vector<std::unique_ptr<Output>> outputs;
};

// --- outputs ---------------------------------------------------------------

void output_geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                     std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
  auto* output = static_cast<Output*>(data);
  if (output->logical) return;
  output->x = x;
  output->y = y;
}
void output_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                 std::int32_t height, std::int32_t) {
  // An output may list several modes, and only the current one gives its size.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<Output*>(data);
  output->mode_width = width;
  output->mode_height = height;
}
// The size is worked out here, not in output_mode, because the scale may arrive after the mode;
// done closes the batch. A mode of 3840x2160 with scale 2 gives 1920x1080. The max keeps a factor
// of zero or less from reaching the division.
void output_done(void* data, wl_output*) {
  auto* output = static_cast<Output*>(data);
  if (output->logical) return;
  output->width = output->mode_width / std::max(output->scale, 1);
  output->height = output->mode_height / std::max(output->scale, 1);
}
void output_scale(void* data, wl_output*, std::int32_t factor) {
  static_cast<Output*>(data)->scale = factor;
}
void output_text(void*, wl_output*, const char*) {}  // name, description: version 4
// The order is that of the protocol's events, since libwayland calls the slots by event number.
// The empty handlers are needed too: an event that meets a null slot aborts the program.
const wl_output_listener kOutputListener = {output_geometry, output_mode, output_done,
                                            output_scale,    output_text, output_text};

void logical_position(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
  auto* output = static_cast<Output*>(data);
  // Both logical handlers set the flag, so whichever comes first already shuts out wl_output's
  // values.
  output->logical = true;
  output->x = x;
  output->y = y;
}
void logical_size(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
  auto* output = static_cast<Output*>(data);
  output->logical = true;
  output->width = width;
  output->height = height;
}
void xdg_output_done(void*, zxdg_output_v1*) {}
void xdg_output_name(void*, zxdg_output_v1*, const char*) {}
void xdg_output_description(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {logical_position, logical_size, xdg_output_done,
                                                    xdg_output_name, xdg_output_description};

// Called when an output appears and again for each known output when the manager appears, as the
// registry may announce them in either order. The early return covers the manager not being there
// yet and an output already watched, so an output gets one xdg_output at most.
void watch_logical_geometry(Connection& connection, Output& output) {
  if (connection.xdg_output_manager == nullptr || output.xdg_output != nullptr) return;
  output.xdg_output =
      zxdg_output_manager_v1_get_xdg_output(connection.xdg_output_manager, output.output);
  zxdg_output_v1_add_listener(output.xdg_output, &kXdgOutputListener, &output);
}

// --- the keyboard, for the stop key, and the pointer, for the overlays ------

void keyboard_keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                     std::uint32_t size) {
  auto* connection = static_cast<Connection*>(data);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    // The descriptor belongs to the receiver of the event: it is closed here for a foreign format,
    // and by Load otherwise.
    close(fd);
    return;
  }
  connection->keymap.Load(fd, size);
}
void keyboard_enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void keyboard_leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void keyboard_key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                  std::uint32_t state) {
  auto* connection = static_cast<Connection*>(data);
  // Releases are ignored, and the keymap is asked only when somebody listens. `key` is the evdev
  // code, which is what IsEscape expects.
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED && connection->on_escape_pressed != nullptr &&
      connection->keymap.IsEscape(key)) {
    connection->on_escape_pressed();
  }
}
void keyboard_modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  // The group carries the active layout, so IsEscape depends on these updates to look a key up in
  // the right one.
  static_cast<Connection*>(data)->keymap.SetModifiers(depressed, latched, locked, group);
}
void keyboard_repeat_info(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener kKeyboardListener = {keyboard_keymap,    keyboard_enter,
                                                keyboard_leave,     keyboard_key,
                                                keyboard_modifiers, keyboard_repeat_info};

// Read anew for each event, because the listener is swapped while the connection lives; null means
// that nobody wants the pointer now.
const PointerListener* listener_of(void* data) {
  return static_cast<Connection*>(data)->pointer_listener;
}
void pointer_enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                   wl_fixed_t x, wl_fixed_t y) {
  if (const PointerListener* listener = listener_of(data); listener && listener->enter) {
    // wl_fixed_t counts in 1/256 of a unit: a raw 2688 becomes 10.5.
    listener->enter(pointer, serial, surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
}
void pointer_leave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void pointer_motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  if (const PointerListener* listener = listener_of(data); listener && listener->motion) {
    listener->motion(wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
}
void pointer_button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                    std::uint32_t state) {
  if (const PointerListener* listener = listener_of(data); listener && listener->button) {
    listener->button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
  }
}
void pointer_axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void pointer_frame(void*, wl_pointer*) {}
void pointer_axis_source(void*, wl_pointer*, std::uint32_t) {}
void pointer_axis_stop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void pointer_axis_discrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
// Filled by name: libwayland adds events to this listener from release to
// release, and the seat's version (5) sends none of the later ones.
wl_pointer_listener pointer_listener() {
  wl_pointer_listener listener{};
  listener.enter = pointer_enter;
  listener.leave = pointer_leave;
  listener.motion = pointer_motion;
  listener.button = pointer_button;
  listener.axis = pointer_axis;
  listener.frame = pointer_frame;
  listener.axis_source = pointer_axis_source;
  listener.axis_stop = pointer_axis_stop;
  listener.axis_discrete = pointer_axis_discrete;
  return listener;
}
// libwayland keeps the address of a listener and does not copy it, so the table has to outlive
// each pointer proxy that uses it.
const wl_pointer_listener kPointerListener = pointer_listener();

// Compares the announced bits with the proxies held, so a repeated event with the same bits
// changes nothing. A device that appears gets its proxy and listener; one that goes has its proxy
// released and the field set to null, which lets a later return create it afresh.
void seat_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto* connection = static_cast<Connection*>(data);
  const bool has_keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (has_keyboard && connection->keyboard == nullptr) {
    connection->keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(connection->keyboard, &kKeyboardListener, connection);
  } else if (!has_keyboard && connection->keyboard != nullptr) {
    wl_keyboard_release(connection->keyboard);
    connection->keyboard = nullptr;
  }
  // A headless seat has a pointer only while some virtual pointer exists.
  const bool has_pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (has_pointer && connection->pointer == nullptr) {
    connection->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(connection->pointer, &kPointerListener, connection);
  } else if (!has_pointer && connection->pointer != nullptr) {
    wl_pointer_release(connection->pointer);
    connection->pointer = nullptr;
  }
}
void seat_name(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {seat_capabilities, seat_name};

// --- the registry ------------------------------------------------------------

template <typename Proxy>
Proxy* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
            std::uint32_t offered, std::uint32_t wanted) {
  // Binding a higher version than the compositor offers is a protocol error, and binding a higher
  // one than wanted could bring events that the listeners do not fill. With 9 offered and 5 wanted
  // it binds 5; with 3 offered, 3.
  return static_cast<Proxy*>(
      wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

void global_added(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version) {
  auto* connection = static_cast<Connection*>(data);
  // As a string_view the comparisons below are by content; two plain char pointers would be
  // compared by address.
  const std::string_view kind = interface;
  if (kind == wl_compositor_interface.name) {
    connection->compositor =
        bind<wl_compositor>(registry, name, wl_compositor_interface, version, 1);
  } else if (kind == wl_shm_interface.name) {
    connection->shm = bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (kind == wl_seat_interface.name && connection->seat == nullptr) {
    // Only the first seat announced is used; the condition above passes over any further one.
    connection->seat = bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
    wl_seat_add_listener(connection->seat, &kSeatListener, connection);
  } else if (kind == zwlr_virtual_pointer_manager_v1_interface.name) {
    connection->virtual_pointer_manager = bind<zwlr_virtual_pointer_manager_v1>(
        registry, name, zwlr_virtual_pointer_manager_v1_interface, version, 1);
  } else if (kind == zwlr_layer_shell_v1_interface.name) {
    connection->layer_shell =
        bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, 1);
  } else if (kind == zxdg_output_manager_v1_interface.name) {
    connection->xdg_output_manager =
        bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version, 2);
    // Catches up on outputs announced before the manager; those announced after it are handled in
    // the wl_output branch.
    for (const auto& output : connection->outputs) watch_logical_geometry(*connection, *output);
  } else if (kind == wl_output_interface.name) {
    auto output = std::make_unique<Output>();
    output->name = name;
    output->output = bind<wl_output>(registry, name, wl_output_interface, version, 2);
    // The raw pointer stays valid after the move into the vector below, since the Output itself
    // stays where it is on the heap.
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    watch_logical_geometry(*connection, *output);
    connection->outputs.push_back(std::move(output));
  }
}

void global_removed(void* data, wl_registry*, std::uint32_t name) {
  auto& outputs = static_cast<Connection*>(data)->outputs;
  const auto gone = std::find_if(outputs.begin(), outputs.end(),
                                 [name](const auto& output) { return output->name == name; });
  // The event comes for a global of any kind; a name that is no output's ends here.
  if (gone == outputs.end()) return;
  // The proxies go before the erase, because their listeners point at the Output that the erase
  // frees.
  if ((*gone)->xdg_output != nullptr) zxdg_output_v1_destroy((*gone)->xdg_output);
  wl_output_destroy((*gone)->output);
  outputs.erase(gone);
}

const wl_registry_listener kRegistryListener = {global_added, global_removed};

// --- reading events in the event pump ----------------------------------------

gboolean on_readable(gint, GIOCondition condition, gpointer data) {
  auto* display = static_cast<wl_display*>(data);
  // Dispatching reads the socket and runs the listeners above right here, on the thread of the
  // main loop. An error or hang-up counts as the end even if data came with it.
  if ((condition & (G_IO_ERR | G_IO_HUP)) != 0 || wl_display_dispatch(display) < 0) {
    // A dead socket stays ready for ever, so keeping the source would make the main loop spin.
    return G_SOURCE_REMOVE;  // the compositor is gone: nothing more will come
  }
  // Listeners may have queued requests, such as wl_seat_get_keyboard; without the flush they would
  // wait in the client's buffer until something else sent them.
  wl_display_flush(display);
  return G_SOURCE_CONTINUE;
}

}  // namespace

// The order matters: the registry listener is in place before the first roundtrip, and the main
// loop watches the socket only after the last. The caller therefore gets a connection whose
// globals, outputs and keyboard have already had their first answers.
WaylandConnection* connect_wayland() {
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if (socket == nullptr || *socket == '\0') return nullptr;  // else libwayland would guess one
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  auto* connection = new Connection;  // kept for the program's life
  connection->display = display;
  connection->desktop = desktop_name(display);
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, connection);
  // The globals, then what they tell of themselves (outputs, seat), then
  // what the xdg outputs made on the way tell.
  for (int round = 0; round < 3; ++round) wl_display_roundtrip(display);
  g_unix_fd_add(wl_display_get_fd(display),
                static_cast<GIOCondition>(G_IO_IN | G_IO_ERR | G_IO_HUP), on_readable, display);
  return connection;
}

// Tries three sources in turn: the session's variable, taken as it stands; then the process at the
// other end of the socket, whose pid the kernel gives and whose name is read from /proc; then a
// fixed phrase. The result is therefore never empty.
std::string desktop_name(wl_display* display) {
  if (const char* desktop = std::getenv("XDG_CURRENT_DESKTOP"); desktop && *desktop) return desktop;
  ucred peer{};
  socklen_t size = sizeof peer;
  // A null `display` skips the socket step and falls through to the fixed phrase.
  if (display != nullptr &&
      getsockopt(wl_display_get_fd(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0) {
    std::ifstream comm("/proc/" + std::to_string(peer.pid) + "/comm");
    std::string name;
    if (std::getline(comm, name) && !name.empty()) return name;
  }
  return "this Wayland desktop";
}

// The places hold borrowed wl_output pointers, which global_removed destroys when an output goes,
// so the list should be used at once and not kept across event dispatch.
std::vector<OutputPlace> output_places(const WaylandConnection& connection) {
  std::vector<OutputPlace> places;
  // The downcast holds because connect_wayland creates each connection as a Connection; one built
  // as a plain WaylandConnection must not be passed in.
  for (const auto& output : static_cast<const Connection&>(connection).outputs) {
    if (output->width <= 0 || output->height <= 0) continue;
    places.push_back({output->output, output->x, output->y, output->width, output->height});
  }
  return places;
}

// Takes the smallest left and top and the largest right and bottom. With 1920x1080 at (0, 0) and
// 1280x1024 at (-1280, 0), left is -1280, right 1920 and bottom 1080, so the box is 3200x1080 from
// (-1280, 0). Gaps between outputs are inside it.
OutputLayout output_layout(const WaylandConnection& connection) {
  OutputLayout layout;
  const std::vector<OutputPlace> places = output_places(connection);
  // With no usable output the layout stays all zero, and front() below is never called on an empty
  // list.
  if (places.empty()) return layout;
  // Starts from a real output, not from zero: otherwise a layout lying wholly to the right of the
  // origin would be stretched back to it.
  layout.left = places.front().x;
  layout.top = places.front().y;
  std::int32_t right = places.front().x + places.front().width;
  std::int32_t bottom = places.front().y + places.front().height;
  for (const OutputPlace& place : places) {
    layout.left = std::min(layout.left, place.x);
    layout.top = std::min(layout.top, place.y);
    right = std::max(right, place.x + place.width);
    bottom = std::max(bottom, place.y + place.height);
  }
  layout.width = right - layout.left;
  layout.height = bottom - layout.top;
  return layout;
}

bool flush(const WaylandConnection& connection) {
  // The call returns the number of bytes sent or -1, so zero, when nothing was queued, is a
  // success too.
  return wl_display_flush(connection.display) >= 0;
}

}  // namespace gtk_backend
