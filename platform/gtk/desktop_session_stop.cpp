// The playbacks of one X display hear each other. A playing program keeps an
// unmapped input-only window on the root, marked with the property
// _CLICKLOOM_PLAYBACK; a stop is a _CLICKLOOM_STOP client message sent to
// each such window, which X delivers to the client that made it. Nothing is
// shared but the windows themselves: one that vanishes takes its mark with
// it, and a program that ends uncleanly leaves nothing behind.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include "platform/desktop.hpp"

namespace desktop {
namespace {

constexpr const char* kPlaybackMark = "_CLICKLOOM_PLAYBACK";
constexpr const char* kStopMessage = "_CLICKLOOM_STOP";

struct Listener {
  std::function<void()> on_stop;  // set while listening
  Window window = 0;
  Atom stop_message = 0;
};

Listener& listener() {
  static Listener the_listener;
  return the_listener;
}

Display* gdk_x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

GdkFilterReturn on_event(GdkXEvent* native, GdkEvent*, gpointer) {
  const auto* event = static_cast<const XEvent*>(native);
  Listener& self = listener();
  if (event->type != ClientMessage || event->xclient.window != self.window ||
      event->xclient.message_type != self.stop_message) {
    return GDK_FILTER_CONTINUE;
  }
  if (self.on_stop) {
    const std::function<void()> on_stop = self.on_stop;  // it may stop the listening
    on_stop();
  }
  return GDK_FILTER_REMOVE;
}

bool is_playback_window(Display* display, Window window, Atom mark) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, mark, 0, 1, False, AnyPropertyType, &type,
                                        &format, &items, &left, &data);
  if (data != nullptr) XFree(data);
  return status == Success && type != None;
}

// A window that vanishes while it is asked about is no playback any more.
int ignore_error(Display*, XErrorEvent*) { return 0; }

// Sends the stop to every marked window but this program's own; the
// caller keeps the errors of windows that vanish meanwhile from the toolkit.
int tell_playbacks(Display* display) {
  const Atom mark = XInternAtom(display, kPlaybackMark, False);
  Window root_back = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int told = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root_back, &parent, &children, &count) ==
      0) {
    return 0;
  }
  for (unsigned int i = 0; i < count; ++i) {
    if (children[i] == listener().window || !is_playback_window(display, children[i], mark)) {
      continue;
    }
    XEvent stop{};
    stop.xclient.type = ClientMessage;
    stop.xclient.window = children[i];
    stop.xclient.message_type = XInternAtom(display, kStopMessage, False);
    stop.xclient.format = 32;
    if (XSendEvent(display, children[i], False, NoEventMask, &stop) != 0) ++told;
  }
  if (children != nullptr) XFree(children);
  XSync(display, False);
  return told;
}

}  // namespace

void ListenForStop(std::function<void()> on_stop) {
  StopListeningForStop();
  Display* display = gdk_x_display();
  Listener& self = listener();
  self.stop_message = XInternAtom(display, kStopMessage, False);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  self.window = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly,
                              CopyFromParent, CWOverrideRedirect, &attributes);
  const auto pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display, self.window, XInternAtom(display, kPlaybackMark, False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XFlush(display);
  self.on_stop = std::move(on_stop);
  gdk_window_add_filter(nullptr, on_event, nullptr);
}

void StopListeningForStop() {
  Listener& self = listener();
  if (!self.on_stop) return;
  self.on_stop = nullptr;
  gdk_window_remove_filter(nullptr, on_event, nullptr);
  XDestroyWindow(gdk_x_display(), self.window);
  XFlush(gdk_x_display());
  self.window = 0;
}

// Inside a program with its windows open, on the toolkit's connection (Esc
// is then answered in a fraction of a millisecond); `clickloom --stop` needs
// no window, and opens a connection of its own.
int StopOtherPlaybacks() {
  if (GdkDisplay* open = gdk_display_get_default()) {
    gdk_x11_display_error_trap_push(open);
    const int told = tell_playbacks(gdk_x11_display_get_xdisplay(open));
    gdk_x11_display_error_trap_pop_ignored(open);
    return told;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return -1;
  const auto previous_handler = XSetErrorHandler(ignore_error);
  const int told = tell_playbacks(display);
  XSetErrorHandler(previous_handler);
  XCloseDisplay(display);
  return told;
}

}  // namespace desktop
