// The playbacks of one X display hear each other. A playing program keeps an
// unmapped input-only window on the root, marked with the property
// _CLICKLOOM_PLAYBACK; a stop is a _CLICKLOOM_STOP client message sent to
// each such window, which X delivers to the client that made it, and the
// playback answers with _CLICKLOOM_STOP_HEARD to the window that the message
// names. Only the answers count: a window that merely carries the mark is no
// playback. Nothing is shared but the windows themselves: one that vanishes
// takes its mark with it, and a program that ends uncleanly leaves nothing
// behind. The marked window is an ordinary child of the root that any client
// may destroy, so a playing program makes it anew when it goes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/desktop.hpp"
#include "platform/gtk/session/linux_session.hpp"

namespace desktop {
namespace {

constexpr const char* kPlaybackMark = "_CLICKLOOM_PLAYBACK";
constexpr const char* kStopMessage = "_CLICKLOOM_STOP";
constexpr const char* kStopHeard = "_CLICKLOOM_STOP_HEARD";
// As long as a stop on Windows waits for each playback's answer.
constexpr std::chrono::milliseconds kAnswerWait{2000};

using Listener = gtk_backend::SessionStopListener;

Listener& listener() { return gtk_backend::session().session_stop; }

GdkDisplay* gdk_display() { return gdk_display_get_default(); }
Display* gdk_x_display() { return gdk_x11_display_get_xdisplay(gdk_display()); }

// The marked window, on the root. Another client may destroy it at any time,
// even before its mark is written: the errors of these requests are ignored,
// and its DestroyNotify makes it anew.
void make_marked_window(Display* display, Listener& self) {
  gdk_x11_display_error_trap_push(gdk_display());
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = StructureNotifyMask;
  self.window = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly,
                              CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  const auto pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display, self.window, XInternAtom(display, kPlaybackMark, False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XFlush(display);
  gdk_x11_display_error_trap_pop_ignored(gdk_display());
}

// Tells the stopping program that this playback heard it; a stopper that is
// gone meanwhile leaves an error that is ignored.
void answer_stop(Display* display, const Listener& self, Window stopper) {
  if (stopper == 0) return;
  XEvent heard{};
  heard.xclient.type = ClientMessage;
  heard.xclient.window = stopper;
  heard.xclient.message_type = XInternAtom(display, kStopHeard, False);
  heard.xclient.format = 32;
  heard.xclient.data.l[0] = static_cast<long>(self.window);
  gdk_x11_display_error_trap_push(gdk_display());
  XSendEvent(display, stopper, False, NoEventMask, &heard);
  XFlush(display);
  gdk_x11_display_error_trap_pop_ignored(gdk_display());
}

GdkFilterReturn on_event(GdkXEvent* native, GdkEvent*, gpointer) {
  const auto* event = static_cast<const XEvent*>(native);
  Listener& self = listener();
  if (event->type == DestroyNotify && event->xdestroywindow.window == self.window && self.on_stop) {
    make_marked_window(event->xdestroywindow.display, self);
    return GDK_FILTER_REMOVE;
  }
  if (event->type != ClientMessage || event->xclient.window != self.window ||
      event->xclient.message_type != self.stop_message) {
    return GDK_FILTER_CONTINUE;
  }
  if (self.on_stop) {
    answer_stop(event->xclient.display, self, static_cast<Window>(event->xclient.data.l[0]));
    const std::function<void()> on_stop = self.on_stop;  // it may stop the listening
    on_stop();
  }
  return GDK_FILTER_REMOVE;
}

// Counts the playbacks among `told` that answer on `answers` within
// kAnswerWait, each once.
int count_answers(xcb_connection_t* connection, xcb_window_t answers, xcb_atom_t heard,
                  std::vector<xcb_window_t> told) {
  int answered = 0;
  const auto until = std::chrono::steady_clock::now() + kAnswerWait;
  while (!told.empty()) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event == nullptr) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
      if (left.count() <= 0 || xcb_connection_has_error(connection) != 0 ||
          poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
        break;
      }
      continue;
    }
    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
      const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
      const auto playback = std::find(told.begin(), told.end(), message->data.data32[0]);
      if (message->window == answers && message->type == heard && playback != told.end()) {
        told.erase(playback);
        ++answered;
      }
    }
    std::free(event);
  }
  return answered;
}

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The marked children of the root but this program's own: every mark asked
// for at once and the answers read after, a few round trips however many
// windows the root has. A window that vanished meanwhile answers with an
// error, which xcb hands back with its request alone.
std::vector<xcb_window_t> marked_windows(xcb_connection_t* connection, xcb_window_t root,
                                         xcb_atom_t mark) {
  std::vector<xcb_window_t> marked;
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
  if (tree == nullptr) return marked;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  std::vector<xcb_get_property_cookie_t> marks;
  for (int i = 0; i < count; ++i) {
    marks.push_back(
        xcb_get_property(connection, 0, children[i], mark, XCB_GET_PROPERTY_TYPE_ANY, 0, 1));
  }
  for (int i = 0; i < count; ++i) {
    xcb_get_property_reply_t* found = xcb_get_property_reply(connection, marks[i], nullptr);
    if (found != nullptr && found->type != XCB_NONE && children[i] != listener().window) {
      marked.push_back(children[i]);
    }
    std::free(found);
  }
  std::free(tree);
  return marked;
}

// Sends the stop to every marked window, naming a window of this connection
// for the answers, and counts the playbacks that answered.
int tell_playbacks(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_atom_t mark = intern(connection, kPlaybackMark);
  const xcb_atom_t stop = intern(connection, kStopMessage);
  const xcb_atom_t heard = intern(connection, kStopHeard);
  if (mark == XCB_ATOM_NONE || stop == XCB_ATOM_NONE || heard == XCB_ATOM_NONE) return 0;
  const std::vector<xcb_window_t> told = marked_windows(connection, root, mark);
  if (told.empty()) return 0;
  const xcb_window_t answers = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, answers, root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  for (const xcb_window_t window : told) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = stop;
    message.data.data32[0] = answers;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
  }
  xcb_flush(connection);
  return count_answers(connection, answers, heard, told);
}

}  // namespace

void ListenForStop(std::function<void()> on_stop) {
  StopListeningForStop();
  Display* display = gdk_x_display();
  Listener& self = listener();
  self.stop_message = XInternAtom(display, kStopMessage, False);
  make_marked_window(display, self);
  self.on_stop = std::move(on_stop);
  gdk_window_add_filter(nullptr, on_event, nullptr);
}

void StopListeningForStop() {
  Listener& self = listener();
  if (!self.on_stop) return;
  self.on_stop = nullptr;
  gdk_window_remove_filter(nullptr, on_event, nullptr);
  gdk_x11_display_error_trap_push(gdk_display());  // another client may have destroyed it
  XDestroyWindow(gdk_x_display(), self.window);
  XFlush(gdk_x_display());
  gdk_x11_display_error_trap_pop_ignored(gdk_display());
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
