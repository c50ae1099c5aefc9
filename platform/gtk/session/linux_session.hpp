// The Linux session the program runs in, found once when the program opens
// the desktop, and everything that belongs to it: how clicks go, what the
// stop key, the button watch and the cursor reading can reach, and the
// words `clickloom --check` prints. Every part of the backend asks this one
// answer; none guesses the session again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.hpp"
#include "platform/gtk/portal/portal_remote_desktop.hpp"
#include "platform/gtk/session/pointer_path.hpp"
#include "platform/gtk/wayland/wayland_overlay.hpp"

struct wl_buffer;
struct wl_surface;
struct zwlr_layer_surface_v1;

namespace gtk_backend {

struct WaylandConnection;
class ScreenCastCursor;
class PortalStopKey;

enum class DesktopKind {
  X11,             // a real X server: XTest clicks, whatever WAYLAND_DISPLAY says
  VirtualPointer,  // XWayland on a compositor with the wlroots virtual pointer
  RemoteDesktop,   // XWayland on a desktop with the remote-desktop portal
  NoClicks,        // XWayland where no program may click
};

// What decides the kind: the X display, then what the compositor and the
// session bus offer.
struct DesktopFacts {
  bool xwayland = false;
  bool virtual_pointer = false;
  bool portal = false;
};
DesktopKind choose_desktop(const DesktopFacts& facts);

// The stop key taken by an X grab: what runs at a press while it is taken,
// its key code, the modifier sets that other clients hold, and the window
// that owns the session's mark while the key is taken for the session.
struct X11StopKey {
  std::function<void()> on_press;
  unsigned int key = 0;
  std::vector<unsigned int> refused;
  unsigned long mark_owner = 0;  // an X window, None until first marked
};

// The watch of the desktop's button presses (XInput 2 raw events).
struct ButtonPressWatch {
  std::function<void(const desktop::MouseButtonPress&)> on_press;  // set while watching
  int xi_opcode = 0;
};

// The primary monitor's corner on the X root (x11_screen_origin.cpp), kept
// until RandR reports a change of the layout.
struct ScreenOriginCache {
  bool known = false;
  bool watching = false;
  bool has_monitors = false;  // RandR 1.5
  int randr_event_base = 0;
  int x = 0;
  int y = 0;
};

// The listening for the stops that the other playbacks of the X display
// send (desktop_session_stop.cpp): the window they are sent to, marked on
// the root while listening.
struct SessionStopListener {
  std::function<void()> on_stop;   // set while listening
  unsigned long window = 0;        // an X window
  unsigned long stop_message = 0;  // the stop's X atom
};

// The stop key taken by a layer-shell surface (wayland_stop_key.cpp), shown
// while the key is taken.
struct WaylandStopSurface {
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer_surface = nullptr;
  wl_buffer* buffer = nullptr;
  bool configured = false;
  bool closed = false;
  std::function<void()> on_press;
};

// The user's clicks watched through an overlay (wayland_click_watch.cpp).
struct OverlayClickWatch {
  std::function<void(const desktop::MouseButtonPress&)> on_press;
  std::unique_ptr<PointerOverlay> overlay;
};

struct LinuxSession {
  DesktopKind kind = DesktopKind::X11;
  // The compositor behind XWayland, when the program could reach it:
  // connected once, as the session is found, and never on an X11 session.
  WaylandConnection* wayland = nullptr;
  // Made when the first playback clicks, so that a program that never
  // clicks (Posiscope, --check) asks the desktop nothing.
  std::unique_ptr<PointerPath> pointer;
  // While a playback listens: told when the click path breaks.
  std::function<void(const desktop::ClickPathBreak&)> on_click_path_break;
  // The remote-desktop portal as found: its version, its backend's bus name,
  // and whether its clicks go through libei rather than the streams.
  RemoteDesktopPresence remote_desktop;
  desktop::InputPaths paths;
  // Without a path: what the compositor lacks, to go before the portal's
  // reason in the sentence the user reads.
  std::string lacks;
  // The cursor reading on XWayland: the place read as the program started
  // (note_starting_pointer), whether the pointer moved since, and whether
  // the last reading was out of sight.
  std::optional<std::pair<int, int>> first_reading;
  bool pointer_moved = false;
  bool pointer_out_of_sight = false;
  // A desktop of the portal's, where the pointer's place comes from a
  // screen cast's cursor metadata while XWayland cannot see it; the cast
  // asked for the first time it cannot.
  bool portal_desktop = false;
  std::unique_ptr<ScreenCastCursor> screen_cast;
  // Where the portal offers global shortcuts (KDE, GNOME 48), the stop key
  // is bound through it while a playback runs; once a binding fails (a
  // refusal, no answer), it is not asked again in this run.
  bool shortcuts_portal = false;
  std::unique_ptr<PortalStopKey> portal_stop_key;
  X11StopKey x11_stop_key;
  ButtonPressWatch button_watch;
  ScreenOriginCache screen_origin;
  SessionStopListener session_stop;
  WaylandStopSurface wayland_stop_key;
  OverlayClickWatch click_watch;
};

// Finds the session; once, after GTK opened the display and before the
// event loop runs.
void open_session();
LinuxSession& session();

// The session's click path made and asked to get ready (see
// desktop::PrepareClickPath).
PointerPath::Readiness prepare_pointer();

// The pointer's place from the screen cast, on a portal desktop; nothing
// elsewhere, while the portal asks, and until the first metadata comes.
std::optional<std::pair<int, int>> screen_cast_pointer();

// The X display is XWayland (a Wayland session), whether or not its
// compositor could be reached.
bool on_xwayland();
// The compositor behind XWayland; nothing on an X11 session.
WaylandConnection* wayland_session();
// Notes where XWayland holds the pointer as the program starts: a reading
// of the pointer counts once it differs from this one, in Posiscope's
// polls and in F8's single reading alike.
void note_starting_pointer();

// The stop key by an X grab on the root window (an X11 session, or the X11
// windows alone on a Wayland desktop without a layer shell).
desktop::StopKeyTaken take_x11_stop_key(std::function<void()> on_press,
                                        desktop::StopKeyFor for_whom);
void give_back_x11_stop_key();

std::unique_ptr<PointerPath> OpenXTestPointer();
std::unique_ptr<PointerPath> OpenVirtualPointer(WaylandConnection& connection);

}  // namespace gtk_backend
