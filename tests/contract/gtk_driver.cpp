// The contract driver of the GTK backend: it runs the suite on a private
// Xvfb and answers dialogs with real key presses through XTest.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <poll.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "platform/gtk/entries_view.hpp"
#include "platform/gtk/gtk_forms.hpp"
#include "platform/gtk/gtk_platform.hpp"
#include "platform/gtk/gtk_session.hpp"
#include "tests/contract/contract_driver.hpp"
#include "tests/contract/gtk_widgets.hpp"
#include "tests/support/x_session.hpp"

// Last: Xlib's macros (None, Bool, Status) clash with names in GoogleTest.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace contract {
namespace {

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

void press_key(KeySym keysym) {
  Display* display = x_display();
  const KeyCode key = XKeysymToKeycode(display, keysym);
  const bool shifted = XkbKeycodeToKeysym(display, key, 0, 0) != keysym;
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
  XFlush(display);
}

// The modal dialog that has the keyboard, if one is up.
GtkWindow* focused_dialog() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* each = windows; each != nullptr; each = each->next) {
    GtkWindow* window = GTK_WINDOW(each->data);
    if (GTK_IS_DIALOG(window) && gtk_window_get_modal(window) &&
        gtk_window_has_toplevel_focus(window)) {
      found = window;
    }
  }
  g_list_free(windows);
  return found;
}

// Calls `action` once, on the main loop, when `seconds` have passed.
void on_main_loop_after(double seconds, std::function<void()> action) {
  auto* pending = new std::function<void()>(std::move(action));
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(seconds * 1000),
      [](gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      pending, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Types into the dialog once it is up and has the keyboard: the text
// (ASCII), then Enter; or Escape alone to cancel.
void answer_when_up(std::optional<std::string> text) {
  if (focused_dialog() == nullptr) {
    on_main_loop_after(0.02, [text] { answer_when_up(text); });
    return;
  }
  if (!text) return press_key(XK_Escape);
  for (char c : *text) press_key(static_cast<KeySym>(static_cast<unsigned char>(c)));
  press_key(XK_Return);
}

void paste_into_entry(GtkWidget* widget, const std::string& text);
void paste_when_up(const std::string& text);

GtkWidget* native_widget(const forms::Control& control) {
  return static_cast<GtkWidget*>(gtk_platform::control_widget(control));
}

// Runs the main loop until the widget is on the screen with its size, at most
// two seconds.
bool wait_until_drawn(GtkWidget* widget) {
  for (int i = 0;
       i < 200 && !(gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_width(widget) > 1);
       ++i) {
    forms::WaitEvents(0.01);
  }
  return gtk_widget_get_mapped(widget);
}

// Runs the main loop until `done` or a few seconds have passed.
void run_main_loop_until(const std::function<bool()>& done) {
  const gint64 until = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < until) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace

void answer_next_input_box(std::optional<std::string> text) {
  on_main_loop_after(0, [text] { answer_when_up(text); });
}

// As pasted at the end of the box: GTK keeps to the maximum length there as
// it does for typing.
void type_into(forms::TextBox& box, const std::string& text) {
  GtkWidget* widget = native_widget(box);
  ASSERT_TRUE(GTK_IS_ENTRY(widget));
  GtkEditable* entry = GTK_EDITABLE(widget);
  int end = gtk_entry_get_text_length(GTK_ENTRY(entry));
  gtk_editable_insert_text(entry, text.c_str(), static_cast<int>(text.size()), &end);
}

void paste_into(forms::TextBox& box, const std::string& text) {
  GtkWidget* widget = native_widget(box);
  ASSERT_TRUE(GTK_IS_ENTRY(widget));
  paste_into_entry(widget, text);
}

void paste_into_next_input_box(const std::string& text) {
  on_main_loop_after(0, [text] { paste_when_up(text); });
}

namespace {
// Through the clipboard and the entry's own paste, which takes the text when
// the clipboard's answer comes; a second request waits for that answer.
void paste_into_entry(GtkWidget* widget, const std::string& text) {
  GtkClipboard* clipboard = gtk_widget_get_clipboard(widget, GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<int>(text.size()));
  gtk_editable_set_position(GTK_EDITABLE(widget), -1);
  g_signal_emit_by_name(widget, "paste-clipboard");
  g_free(gtk_clipboard_wait_for_text(clipboard));
}

// Pastes into the dialog's field once it is up and has the keyboard, then Enter.
void paste_when_up(const std::string& text) {
  GtkWindow* dialog = focused_dialog();
  if (dialog == nullptr) {
    on_main_loop_after(0.02, [text] { paste_when_up(text); });
    return;
  }
  GtkWidget* field = gtk_window_get_focus(dialog);
  ASSERT_TRUE(GTK_IS_ENTRY(field));
  paste_into_entry(field, text);
  press_key(XK_Return);
}
}  // namespace

void focus(forms::TextBox& box) { gtk_widget_grab_focus(native_widget(box)); }
void focus(forms::CommandButton& button) { gtk_widget_grab_focus(native_widget(button)); }

bool has_focus(const forms::Control& control) {
  return gtk_widget_is_focus(native_widget(control));
}

void leave_and_come_back(forms::Form& form) {
  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_show(other);
  gtk_window_present(GTK_WINDOW(other));
  run_main_loop_until([&] { return gtk_window_has_toplevel_focus(GTK_WINDOW(other)); });
  gtk_window_present(static_cast<GtkWindow*>(form.hWnd()));
  run_main_loop_until(
      [&] { return gtk_window_has_toplevel_focus(static_cast<GtkWindow*>(form.hWnd())); });
  gtk_widget_destroy(other);
}

void press_enter(forms::Form& form) {
  run_main_loop_until(
      [&] { return gtk_window_has_toplevel_focus(static_cast<GtkWindow*>(form.hWnd())); });
  press_key(XK_Return);
  const gint64 until = g_get_monotonic_time() + G_USEC_PER_SEC / 5;
  run_main_loop_until([&] { return g_get_monotonic_time() >= until; });
}

void press_function_key(forms::Form& form, int number, bool shift) {
  run_main_loop_until(
      [&] { return gtk_window_has_toplevel_focus(static_cast<GtkWindow*>(form.hWnd())); });
  Display* display = x_display();
  const KeyCode shift_key = XKeysymToKeycode(display, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(display, shift_key, True, CurrentTime);
  press_key(XK_F1 + static_cast<KeySym>(number - 1));
  if (shift) XTestFakeKeyEvent(display, shift_key, False, CurrentTime);
  XFlush(display);
  const gint64 until = g_get_monotonic_time() + G_USEC_PER_SEC / 5;
  run_main_loop_until([&] { return g_get_monotonic_time() >= until; });
}

void dismiss_next_message_box() {
  on_main_loop_after(0, [] { answer_when_up(std::string()); });
}
void cancel_next_file_dialog() {
  on_main_loop_after(0, [] { answer_when_up(std::nullopt); });
}

void pick(forms::DropDownList& list, int index) { list.SetListIndex(index); }

// GTK tells of each new text of a label with a notification of its property.
int caption_writes(forms::Label& label) {
  static std::map<GtkWidget*, int> writes;
  GtkWidget* widget = widget_of(label, GTK_TYPE_LABEL);
  const auto [watched, first] = writes.try_emplace(widget, 0);
  if (first) {
    g_signal_connect(
        widget, "notify::label",
        G_CALLBACK(+[](GObject*, GParamSpec*, gpointer count) { ++*static_cast<int*>(count); }),
        &watched->second);
  }
  return watched->second;
}

void post_event_after(double seconds, std::function<void()> handler) {
  on_main_loop_after(seconds, std::move(handler));
}

void leave_next_dialog_open() {}

GtkWidget* entries_view_of(const forms::ListBox& list) {
  GtkWidget* scroller = widget_of(list, GTK_TYPE_SCROLLED_WINDOW);
  return scroller != nullptr ? gtk_bin_get_child(GTK_BIN(scroller)) : nullptr;
}

void press_delete_in(forms::ListBox& list) {
  GtkWidget* view = entries_view_of(list);
  ASSERT_NE(view, nullptr);
  gtk_widget_grab_focus(view);
  press_key(XK_Delete);
  const gint64 handled_by = g_get_monotonic_time() + 200'000;
  while (g_get_monotonic_time() < handled_by) forms::WaitEvents(0.01);
}

// The text that the view draws in the row.
std::string shown_text(const forms::ListBox& list, int row) {
  return gtk_backend::shown_entry_text(entries_view_of(list), row);
}

// The rows are laid out once the pump has run; the first one in sight is
// the one at the top of the visible area.
int top_row(const forms::ListBox& list) {
  for (int i = 0; i < 5; ++i) forms::DoEvents();
  return contract::top_entry(entries_view_of(list));
}

void scroll_to(forms::ListBox& list, int row) {
  for (int i = 0; i < 5; ++i) forms::DoEvents();
  contract::scroll_to_top_entry(entries_view_of(list), row);
  for (int i = 0; i < 5; ++i) forms::DoEvents();
}

std::string window_title(const forms::Form& form) {
  return gtk_window_get_title(GTK_WINDOW(form.hWnd()));
}

void hold_escape_in_other_program(bool held) {
  static Display* holder = nullptr;
  if (held && holder == nullptr) {
    holder = XOpenDisplay(nullptr);
    XGrabKey(holder, XKeysymToKeycode(holder, XK_Escape), 0, DefaultRootWindow(holder), False,
             GrabModeAsync, GrabModeAsync);
    XSync(holder, False);
  } else if (!held && holder != nullptr) {
    XCloseDisplay(holder);  // its grab goes with it
    holder = nullptr;
  }
}

// Another X client with a window of its own, which has the keyboard.
bool press_escape_in_other_program(std::initializer_list<Modifier> held) {
  Display* other = XOpenDisplay(nullptr);
  const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 80, 80, 0, 0, 0);
  XSelectInput(other, window, KeyPressMask | StructureNotifyMask);
  XMapRaised(other, window);
  for (XEvent event; XNextEvent(other, &event), event.type != MapNotify;) {
  }
  XSetInputFocus(other, window, RevertToParent, CurrentTime);
  XSync(other, False);
  const KeyCode escape = XKeysymToKeycode(other, XK_Escape);
  std::vector<KeyCode> modifiers;
  for (Modifier each : held) {
    modifiers.push_back(XKeysymToKeycode(other, each == Modifier::Shift     ? XK_Shift_L
                                                : each == Modifier::Control ? XK_Control_L
                                                                            : XK_Alt_L));
  }
  for (KeyCode modifier : modifiers) XTestFakeKeyEvent(other, modifier, True, CurrentTime);
  XTestFakeKeyEvent(other, escape, True, CurrentTime);
  XTestFakeKeyEvent(other, escape, False, CurrentTime);
  for (KeyCode modifier : modifiers) XTestFakeKeyEvent(other, modifier, False, CurrentTime);
  XSync(other, False);

  bool got_key = false;
  const gint64 deadline = g_get_monotonic_time() + 300'000;
  while (!got_key && g_get_monotonic_time() < deadline) {
    forms::WaitEvents(0.01);
    while (XPending(other) > 0) {
      XEvent event;
      XNextEvent(other, &event);
      got_key = got_key || (event.type == KeyPress && event.xkey.keycode == escape);
    }
  }
  XCloseDisplay(other);
  return got_key;
}

// What a window manager sends when the user closes a window.
// The other program is an X client of its own that keeps the marked window
// of a playing program, as the protocol of desktop_session_stop.cpp has it:
// an unmapped window on the root with _CLICKLOOM_PLAYBACK, stopped by a
// _CLICKLOOM_STOP client message, which it answers with _CLICKLOOM_STOP_HEARD
// to the window the message names. It answers on a thread of its own, as a
// program of its own would while the stopper waits.
namespace {
struct OtherProgram {
  Display* display = nullptr;
  Window window = 0;
  std::atomic<int> heard = 0;
  std::atomic<bool> quit = false;
  std::thread answering;
};
OtherProgram other_program;

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

void answer_stops(OtherProgram& other) {
  Display* display = other.display;
  const Atom stop = atom(display, "_CLICKLOOM_STOP");
  const Atom heard = atom(display, "_CLICKLOOM_STOP_HEARD");
  while (!other.quit) {
    pollfd readable{ConnectionNumber(display), POLLIN, 0};
    poll(&readable, 1, 10);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != ClientMessage || event.xclient.window != other.window ||
          event.xclient.message_type != stop) {
        continue;
      }
      ++other.heard;
      const auto stopper = static_cast<Window>(event.xclient.data.l[0]);
      if (stopper == 0) continue;
      XEvent answer{};
      answer.xclient.type = ClientMessage;
      answer.xclient.window = stopper;
      answer.xclient.message_type = heard;
      answer.xclient.format = 32;
      answer.xclient.data.l[0] = static_cast<long>(other.window);
      XSendEvent(display, stopper, False, NoEventMask, &answer);
      XFlush(display);
    }
  }
}
}  // namespace

void listen_for_stop_in_other_program(bool listening) {
  OtherProgram& other = other_program;
  if (listening && other.display == nullptr) {
    other.display = XOpenDisplay(nullptr);
    other.window = XCreateWindow(other.display, DefaultRootWindow(other.display), -1, -1, 1, 1, 0,
                                 0, InputOnly, CopyFromParent, 0, nullptr);
    const unsigned long pid = 1;
    XChangeProperty(other.display, other.window, atom(other.display, "_CLICKLOOM_PLAYBACK"),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid),
                    1);
    XSync(other.display, False);
    other.heard = 0;
    other.quit = false;
    other.answering = std::thread(answer_stops, std::ref(other));
  } else if (!listening && other.display != nullptr) {
    other.quit = true;
    other.answering.join();
    XCloseDisplay(other.display);  // its window goes with it
    other.display = nullptr;
  }
}

// Counted before it answers: a stop that was answered is counted here.
int stops_heard_by_other_program() { return other_program.heard; }

void stop_from_other_program() {
  Display* display = XOpenDisplay(nullptr);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned int i = 0; i < count; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, children[i], atom(display, "_CLICKLOOM_PLAYBACK"), 0, 1, False,
                       AnyPropertyType, &type, &format, &items, &left, &data);
    if (data != nullptr) XFree(data);
    if (type == 0 || children[i] == other_program.window) continue;
    XEvent stop{};
    stop.xclient.type = ClientMessage;
    stop.xclient.window = children[i];
    stop.xclient.message_type = atom(display, "_CLICKLOOM_STOP");
    stop.xclient.format = 32;
    XSendEvent(display, children[i], False, NoEventMask, &stop);
  }
  if (children != nullptr) XFree(children);
  XCloseDisplay(display);
  const gint64 until = g_get_monotonic_time() + G_USEC_PER_SEC / 5;
  while (g_get_monotonic_time() < until) forms::WaitEvents(0.01);
}

void request_close(forms::Form& form) {
  Display* display = x_display();
  GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(form.hWnd()));
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gdk_x11_window_get_xid(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
}

// A left click at the middle of the button, through XTest.
void press(forms::CommandButton& button) {
  GtkWidget* widget = native_widget(button);
  ASSERT_TRUE(wait_until_drawn(widget));
  GtkWidget* window = gtk_widget_get_toplevel(widget);
  int x = 0;
  int y = 0;
  ASSERT_TRUE(
      gtk_widget_translate_coordinates(widget, window, gtk_widget_get_allocated_width(widget) / 2,
                                       gtk_widget_get_allocated_height(widget) / 2, &x, &y));
  int window_x = 0;
  int window_y = 0;
  gdk_window_get_origin(gtk_widget_get_window(window), &window_x, &window_y);
  Display* display = x_display();
  XTestFakeMotionEvent(display, -1, window_x + x, window_y + y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

Place native_place(const forms::Control& control) {
  int x = 0;
  int y = 0;
  gtk_container_child_get(GTK_CONTAINER(control.container().container_impl().layout),
                          native_widget(control), "x", &x, "y", &y, nullptr);
  const int pixels_per_inch = gtk_backend::to_pixels(1440);
  return {x * 1440 / pixels_per_inch, y * 1440 / pixels_per_inch};
}

}  // namespace contract

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  tests::XSession session({});
  if (!gtk_backend::open_desktop(&argc, &argv)) return 1;
  // A quiet desktop: no blinking cursor and no animation redraws, which
  // would end a wait that the suite expects to see no event.
  g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, "gtk-enable-animations",
               FALSE, nullptr);
  return RUN_ALL_TESTS();
}
