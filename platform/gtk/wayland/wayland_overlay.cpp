/*
 * Covers each output with a clear layer-shell surface that catches the pointer and, if asked, the
 * keyboard, and turns their events into calls of the owner's handlers. Open builds the State,
 * hooks it into the shared connection and maps one surface per output; the destructor unhooks it
 * before the State frees the Wayland objects. Listener callbacks find the State through `shown`,
 * so one overlay can exist at a time. Handlers may destroy the overlay, so they are copied before
 * the call and the State is left alone after it.
 */
#include "platform/gtk/wayland/wayland_overlay.hpp"

#include <glib.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cmath>
#include <vector>

#include "layer_shell-client-protocol.h"
#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/wayland/wayland_connection.hpp"

namespace gtk_backend {
namespace {

constexpr std::uint32_t kNoKeyboard = 0;  // zwlr_layer_surface_v1 keyboard_interactivity
constexpr std::uint32_t kExclusiveKeyboard = 1;
constexpr std::uint32_t kAnchorEveryEdge = 1 | 2 | 4 | 8;  // top, bottom, left, right
constexpr std::int32_t kOverPanels = -1;                   // an exclusive zone that ignores theirs
constexpr std::int32_t kCrossSize = 17;                    // the cross-hair, in pixels
// 17 / 2 gives 8, the middle pixel of 0 to 16; an odd size is what gives the cross a true centre.
constexpr std::int32_t kCrossHotspot = kCrossSize / 2;

// ARGB pixels in a memory file: new bytes are zero, which is a clear pixel.
wl_buffer* pixel_buffer(wl_shm* shm, std::int32_t width, std::int32_t height,
                        const std::vector<std::uint32_t>* pixels) {
  // Four bytes a pixel with no padding between rows: the 17-pixel cross has a stride of 68 and
  // takes 1156 bytes.
  const std::int32_t stride = width * 4;
  const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const int fd = memfd_create("clickloom-overlay", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  wl_buffer* buffer = nullptr;
  bool filled = ftruncate(fd, static_cast<off_t>(size)) == 0;
  // `pixels`, when given, must hold width * height values, as `size` bytes are read from it. Null
  // leaves the file as ftruncate made it. A short write counts as failure.
  if (filled && pixels != nullptr) {
    filled = write(fd, pixels->data(), size) == static_cast<ssize_t>(size);
  }
  if (filled) {
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
    buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive, so the pool can go at once, as can the descriptor
    // below, which libwayland duplicated when it queued the request.
    wl_shm_pool_destroy(pool);
  }
  close(fd);
  return buffer;
}

// A black cross with a white edge, readable on any picture.
std::vector<std::uint32_t> cross_hair() {
  constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
  std::vector<std::uint32_t> pixels(kCrossSize * kCrossSize, 0);
  const auto at = [&pixels](int x, int y) -> std::uint32_t& { return pixels[y * kCrossSize + x]; };
  // White fills rows and columns 7 and 9, then black fills row and column 8. The black comes
  // second so that the white lines do not cut through it where they cross.
  for (int i = 0; i < kCrossSize; ++i) {
    for (int side : {kCrossHotspot - 1, kCrossHotspot + 1}) {
      at(i, side) = kWhite;
      at(side, i) = kWhite;
    }
  }
  for (int i = 0; i < kCrossSize; ++i) {
    at(i, kCrossHotspot) = kBlack;
    at(kCrossHotspot, i) = kBlack;
  }
  return pixels;
}

struct OutputSurface {
  OutputPlace place;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer_surface = nullptr;
  wl_buffer* buffer = nullptr;
  std::int32_t width = 0, height = 0;  // as configured: the output's logical size
  // Tells a configure that came from one that never did; show_on attaches no buffer until it is
  // set.
  bool configured = false;
};

PointerOverlay::State* shown = nullptr;  // the one overlay shown now

}  // namespace

// Owns the Wayland objects of one overlay and holds what its callbacks share. Its address is given
// to `shown`, to the idle source and, through pointer_listener, to the connection, so it must stay
// in place until these have let go of it.
struct PointerOverlay::State {
  WaylandConnection& connection;
  OverlayHandlers handlers;
  std::vector<std::unique_ptr<OutputSurface>> outputs;
  wl_surface* cursor = nullptr;
  wl_buffer* cursor_buffer = nullptr;
  const OutputSurface* under_pointer = nullptr;
  double x = 0, y = 0;  // the pointer on `under_pointer`, surface-local
  OverlayClick pressed;
  bool closed = false;
  // The id of the idle source that will run report_closed, or 0 when none is waiting.
  guint closed_report = 0;
  PointerListener pointer_listener;
  // The connection's Escape handler from before this overlay, put back when it ends.
  void (*earlier_escape)() = nullptr;

  explicit State(WaylandConnection& c, OverlayHandlers h) : connection(c), handlers(std::move(h)) {}
  ~State() {
    // A report still waiting would run with a pointer to freed memory.
    if (closed_report != 0) g_source_remove(closed_report);
    for (auto& output : outputs) {
      // The layer surface gives the wl_surface its role, and the protocol wants it destroyed
      // first.
      if (output->layer_surface != nullptr) zwlr_layer_surface_v1_destroy(output->layer_surface);
      if (output->surface != nullptr) wl_surface_destroy(output->surface);
      if (output->buffer != nullptr) wl_buffer_destroy(output->buffer);
    }
    if (cursor != nullptr) wl_surface_destroy(cursor);
    if (cursor_buffer != nullptr) wl_buffer_destroy(cursor_buffer);
    flush(connection);
  }
};

namespace {

void configure(void* data, zwlr_layer_surface_v1* layer_surface, std::uint32_t serial,
               std::uint32_t width, std::uint32_t height) {
  auto* output = static_cast<OutputSurface*>(data);
  // The compositor must have this acknowledgement before the commit that attaches a buffer;
  // show_on makes that commit after its roundtrip.
  zwlr_layer_surface_v1_ack_configure(layer_surface, serial);
  output->width = static_cast<std::int32_t>(width);
  output->height = static_cast<std::int32_t>(height);
  output->configured = true;
}

// Told later, from the event pump: the handler may end the overlay.
gboolean report_closed(gpointer data) {
  auto* state = static_cast<PointerOverlay::State*>(data);
  // Cleared before the handler runs: if the handler ends the overlay, ~State must not remove a
  // source that is already ending by its return value.
  state->closed_report = 0;
  if (state->handlers.on_closed) {
    const std::function<void()> on_closed = state->handlers.on_closed;
    on_closed();
  }
  return G_SOURCE_REMOVE;
}
void closed(void*, zwlr_layer_surface_v1*) {
  // Each output's surface can be closed on its own; the first one counts for the whole overlay and
  // later ones add no second report.
  if (shown == nullptr || shown->closed) return;
  shown->closed = true;
  shown->closed_report = g_idle_add(report_closed, shown);
}
const zwlr_layer_surface_v1_listener kLayerSurfaceListener = {configure, closed};

void pointer_enter(wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, double x,
                   double y) {
  if (shown == nullptr) return;
  // Forgotten first, so that after an enter on some other surface of this connection
  // pointer_button finds null and ignores the clicks.
  shown->under_pointer = nullptr;
  for (const auto& output : shown->outputs) {
    if (output->surface == surface) shown->under_pointer = output.get();
  }
  if (shown->under_pointer == nullptr) return;
  shown->x = x;
  shown->y = y;
  // The cursor has to be set at each enter, with that event's serial; the hotspot puts the centre
  // of the cross on the pointer.
  wl_pointer_set_cursor(pointer, serial, shown->cursor, kCrossHotspot, kCrossHotspot);
}
void pointer_motion(double x, double y) {
  if (shown == nullptr) return;
  shown->x = x;
  shown->y = y;
}
void pointer_button(std::uint32_t button, bool pressed) {
  if (shown == nullptr || shown->under_pointer == nullptr) return;
  if (button != BTN_LEFT && button != BTN_RIGHT) return;
  // A release keeps this copy of the press, so a drag still reports the point where it began.
  OverlayClick click = shown->pressed;
  if (pressed) {
    const OutputPlace& place = shown->under_pointer->place;
    // Surface-local plus the output's place gives layout coordinates: 10.7 on an output at -1280
    // becomes 10 - 1280 = -1270. Floor also rounds a position just outside the surface outwards,
    // -0.5 to -1, where a plain cast would give 0.
    click = {button == BTN_RIGHT ? 3 : 1, place.x + static_cast<std::int32_t>(std::floor(shown->x)),
             place.y + static_cast<std::int32_t>(std::floor(shown->y))};
    shown->pressed = click;
  }
  // Copied: the handler may end the overlay.
  const std::function<void(const OverlayClick&)> handler =
      pressed ? shown->handlers.on_press : shown->handlers.on_release;
  if (handler) handler(click);
}

void escape_pressed() {
  if (shown == nullptr || !shown->handlers.on_escape) return;
  const std::function<void()> on_escape = shown->handlers.on_escape;
  on_escape();
}

bool show_on(PointerOverlay::State& state, const OutputPlace& place, bool take_keyboard) {
  WaylandConnection& connection = state.connection;
  auto output = std::make_unique<OutputSurface>();
  output->place = place;
  output->surface = wl_compositor_create_surface(connection.compositor);
  output->layer_surface =
      zwlr_layer_shell_v1_get_layer_surface(connection.layer_shell, output->surface, place.output,
                                            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "clickloom-overlay");
  zwlr_layer_surface_v1_add_listener(output->layer_surface, &kLayerSurfaceListener, output.get());
  zwlr_layer_surface_v1_set_anchor(output->layer_surface, kAnchorEveryEdge);
  // Zero leaves the size to the compositor, which the protocol allows only with opposite edges
  // anchored, as they are above.
  zwlr_layer_surface_v1_set_size(output->layer_surface, 0, 0);  // the whole output
  zwlr_layer_surface_v1_set_exclusive_zone(output->layer_surface, kOverPanels);
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      output->layer_surface, take_keyboard ? kExclusiveKeyboard : kNoKeyboard);
  // This first commit has to come without a buffer: it only asks for the configure event.
  wl_surface_commit(output->surface);
  OutputSurface& added = *output;
  // Stored before the roundtrip, so that pointer_enter can find the surface during it and ~State
  // cleans it up if a step below fails.
  state.outputs.push_back(std::move(output));
  // The compositor answers the first commit with the surface's size.
  if (wl_display_roundtrip(connection.display) < 0 || !added.configured || added.width <= 0 ||
      added.height <= 0) {
    return false;
  }
  added.buffer = pixel_buffer(connection.shm, added.width, added.height, nullptr);
  if (added.buffer == nullptr) return false;
  wl_surface_attach(added.surface, added.buffer, 0, 0);
  wl_surface_damage(added.surface, 0, 0, added.width, added.height);
  wl_surface_commit(added.surface);
  return true;
}

}  // namespace

// Open uses these globals without further checks, so each must be present, along with at least one
// output of known size.
bool PointerOverlay::Offered() {
  const WaylandConnection* connection = wayland_session();
  return connection != nullptr && connection->layer_shell != nullptr &&
         connection->compositor != nullptr && connection->shm != nullptr &&
         connection->seat != nullptr && !output_places(*connection).empty();
}

std::unique_ptr<PointerOverlay> PointerOverlay::Open(OverlayHandlers handlers) {
  if (shown != nullptr || !Offered()) return nullptr;
  auto state = std::make_unique<State>(*wayland_session(), std::move(handlers));
  // Still valid after the move below, which hands over the same State. Set this early because
  // events during the roundtrips already need it; from here on each failing return destroys
  // `overlay`, whose destructor clears it again.
  shown = state.get();
  std::unique_ptr<PointerOverlay> overlay(new PointerOverlay(std::move(state)));
  State& opened = *overlay->state_;
  const std::vector<std::uint32_t> cross = cross_hair();
  opened.cursor_buffer = pixel_buffer(opened.connection.shm, kCrossSize, kCrossSize, &cross);
  if (opened.cursor_buffer == nullptr) return nullptr;
  opened.cursor = wl_compositor_create_surface(opened.connection.compositor);
  wl_surface_attach(opened.cursor, opened.cursor_buffer, 0, 0);
  wl_surface_commit(opened.cursor);
  // Listened to before the surfaces map: kwin tells of the pointer's enter
  // as a surface maps under it (during the roundtrips below), and sends no
  // other until the pointer leaves; sway tells only at the next motion.
  opened.pointer_listener = {pointer_enter, pointer_motion, pointer_button};
  opened.connection.pointer_listener = &opened.pointer_listener;
  bool keyboard_asked = static_cast<bool>(opened.handlers.on_escape);
  for (const OutputPlace& place : output_places(opened.connection)) {
    if (!show_on(opened, place, keyboard_asked)) return nullptr;
    keyboard_asked = false;  // one surface takes it
  }
  // Makes sure that the compositor has taken the last commits before the caller goes on. If it
  // closed a surface meanwhile, the overlay is dropped and ~State cancels the waiting report, so
  // on_closed does not run for an overlay that Open never returned.
  if (wl_display_roundtrip(opened.connection.display) < 0 || opened.closed) return nullptr;
  opened.earlier_escape = opened.connection.on_escape_pressed;
  if (opened.handlers.on_escape) opened.connection.on_escape_pressed = escape_pressed;
  return overlay;
}

PointerOverlay::PointerOverlay(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Runs before state_ is destroyed, so the hooks are gone by the time the memory they point to is
// freed. Each hook is reset only if it is still this overlay's own, which leaves alone one that
// somebody set later.
PointerOverlay::~PointerOverlay() {
  if (state_->connection.pointer_listener == &state_->pointer_listener) {
    state_->connection.pointer_listener = nullptr;
  }
  if (state_->connection.on_escape_pressed == escape_pressed) {
    state_->connection.on_escape_pressed = state_->earlier_escape;
  }
  shown = nullptr;
}

// On one connection the compositor takes the requests in order: the empty
// input regions hold for what `during` sends, and end after it.
void PointerOverlay::LetThrough(const std::function<void()>& during) {
  // A region with no rectangle added is empty, so a surface that has it takes no pointer input and
  // events fall to what lies below.
  wl_region* nowhere = wl_compositor_create_region(state_->connection.compositor);
  for (const auto& output : state_->outputs) {
    wl_surface_set_input_region(output->surface, nowhere);
    // The input region is pending state and takes effect only with a commit; the attached buffer
    // stays as it was.
    wl_surface_commit(output->surface);
  }
  wl_region_destroy(nowhere);
  // `during` must not destroy this overlay, as its surfaces are used again right after. What it
  // sends has to go over this same connection for the order to hold.
  during();
  for (const auto& output : state_->outputs) {
    wl_surface_set_input_region(output->surface, nullptr);  // the whole surface again
    wl_surface_commit(output->surface);
  }
  // Nothing here waits for an answer; the flush only gets the restored regions on their way
  // without waiting for the next event.
  flush(state_->connection);
}

}  // namespace gtk_backend
