// The X probe: _NET_WM_PING sent to the form's window on a display
// connection of the probe's own; GDK answers it from its event loop by
// sending the message back to the root window.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <poll.h>

#include "bench/answer_probe.hpp"
#include "bench/figures.hpp"

namespace bench {

struct AnswerProbe::Connection {
  Display* display;
  Window window;
  Atom protocols;
  Atom ping;
  // Numbers the questions of this probe, so that a late answer is not taken for the current one.
  long next_stamp = 1;
};

AnswerProbe::AnswerProbe(forms::NativeHandle window) : connection_(new Connection{}) {
  connection_->display = XOpenDisplay(nullptr);
  // The GDK window exists only once the widget is realized, so the form must have been realized
  // before a probe is made for it.
  connection_->window =
      gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(static_cast<GtkWindow*>(window))));
  connection_->protocols = XInternAtom(connection_->display, "WM_PROTOCOLS", False);
  connection_->ping = XInternAtom(connection_->display, "_NET_WM_PING", False);
  // Answers to a ping are sent to the root window, and this mask is what delivers them to this
  // connection. The sync completes the setup here, before Start() takes its time.
  XSelectInput(connection_->display, DefaultRootWindow(connection_->display),
               SubstructureNotifyMask);
  XSync(connection_->display, False);
}

AnswerProbe::~AnswerProbe() {
  XCloseDisplay(connection_->display);
  delete connection_;
}

bool ask(AnswerProbe::Connection& connection, double give_up_after_seconds) {
  XEvent question{};
  question.xclient.type = ClientMessage;
  question.xclient.window = connection.window;
  question.xclient.message_type = connection.protocols;
  question.xclient.format = 32;
  question.xclient.data.l[0] = static_cast<long>(connection.ping);
  // An answer carries the stamp back: if question 4 is answered late, while question 5 waits, its
  // stamp 4 does not match and it is dropped.
  question.xclient.data.l[1] = connection.next_stamp++;
  question.xclient.data.l[2] = static_cast<long>(connection.window);
  XSendEvent(connection.display, connection.window, False, NoEventMask, &question);
  XFlush(connection.display);
  const double give_up = MonotonicSeconds() + give_up_after_seconds;
  while (MonotonicSeconds() < give_up) {
    // Everything already queued is read before polling. Xlib may hold events it has taken off the
    // socket, and poll() would not report those. Events of other windows arrive here too and are
    // discarded.
    while (XPending(connection.display) > 0) {
      XEvent event;
      XNextEvent(connection.display, &event);
      if (event.type == ClientMessage &&
          event.xclient.data.l[0] == static_cast<long>(connection.ping) &&
          event.xclient.data.l[1] == question.xclient.data.l[1]) {
        return true;
      }
    }
    pollfd readable{ConnectionNumber(connection.display), POLLIN, 0};
    // The wait is cut at 100 ms so that the loop looks at the deadline again even when nothing
    // arrives.
    poll(&readable, 1, 100);
  }
  return false;
}

}  // namespace bench
