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
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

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

// Every mark asked for at once and the answers read after: a few round trips
// however many windows the root has. A window that vanished meanwhile
// answers with an error, which xcb hands back with its request alone.
int tell_playbacks(xcb_connection_t* connection, xcb_window_t root) {
  const auto mark_cookie =
      xcb_intern_atom(connection, 0, std::strlen(kPlaybackMark), kPlaybackMark);
  const auto stop_cookie = xcb_intern_atom(connection, 0, std::strlen(kStopMessage), kStopMessage);
  const auto tree_cookie = xcb_query_tree(connection, root);
  xcb_intern_atom_reply_t* mark = xcb_intern_atom_reply(connection, mark_cookie, nullptr);
  xcb_intern_atom_reply_t* stop = xcb_intern_atom_reply(connection, stop_cookie, nullptr);
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, tree_cookie, nullptr);
  int told = 0;
  if (mark != nullptr && stop != nullptr && tree != nullptr) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    std::vector<xcb_get_property_cookie_t> marks;
    for (int i = 0; i < count; ++i) {
      marks.push_back(xcb_get_property(connection, 0, children[i], mark->atom,
                                       XCB_GET_PROPERTY_TYPE_ANY, 0, 1));
    }
    for (int i = 0; i < count; ++i) {
      xcb_get_property_reply_t* marked = xcb_get_property_reply(connection, marks[i], nullptr);
      const bool playing = marked != nullptr && marked->type != XCB_NONE;
      std::free(marked);
      if (!playing || children[i] == listener().window) continue;
      xcb_client_message_event_t message{};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = children[i];
      message.type = stop->atom;
      xcb_send_event(connection, 0, children[i], XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&message));
      ++told;
    }
    // Every message is with the server before the connection closes.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
  std::free(mark);
  std::free(stop);
  std::free(tree);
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

// On an xcb connection of its own: `clickloom --stop` needs no window, and
// the toolkit's requests and errors are left alone.
int StopOtherPlaybacks() {
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return -1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen && screens.rem > 0; ++i) xcb_screen_next(&screens);
  const int told = tell_playbacks(connection, screens.data->root);
  xcb_disconnect(connection);
  return told;
}

}  // namespace desktop
