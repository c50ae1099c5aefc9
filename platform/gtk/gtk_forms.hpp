// The GTK 3 backend on X11: forms.hpp as GTK widgets, desktop.hpp through
// Xlib and XTest. This header holds what each form and control keeps, and the
// placement of controls on a form's client area.
//
// Where it differs from win32/ and null/: one scale for the whole screen;
// always-on-top is asked of the window manager, or kept by a window that
// raises itself where none offers it; the stop key is a passive X grab;
// timers tick on absolute monotonic times and a wait ends on a timer
// descriptor, where GLib's own timeouts drift or end late; the file dialogs
// keep the pick off the recently used files; the list box is a view of
// our own that draws only the rows in sight; another program starts in a
// session of its own, named without ".exe"; End leaves the process after
// flushing the display.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/forms.hpp"

namespace gtk_backend {

// One strong reference to a widget, so that a control stays readable after
// its window was destroyed (an unloaded form keeps dead controls).
class WidgetRef {
 public:
  explicit WidgetRef(GtkWidget* widget) : widget_(GTK_WIDGET(g_object_ref_sink(widget))) {}
  ~WidgetRef() { g_object_unref(widget_); }
  WidgetRef(const WidgetRef&) = delete;
  WidgetRef& operator=(const WidgetRef&) = delete;
  GtkWidget* get() const { return widget_; }

 private:
  GtkWidget* widget_;
};

struct DialogDestroyer {
  void operator()(GtkWidget* dialog) const { gtk_widget_destroy(dialog); }
};
// A top-level dialog of a single call, destroyed as the call ends.
using DialogGuard = std::unique_ptr<GtkWidget, DialogDestroyer>;

// Twips to pixels at the screen's real resolution (15 twips a pixel at 96 dpi).
int to_pixels(int twips);

// Puts a control's widget on its form's client area at the container's
// origin plus the control's offset, at exactly its design size, and adds it
// to the form's tab order.
void place(forms::Container& container, const forms::Design& design, GtkWidget* widget);

// The window that a modal dialog belongs to: the active form, else the
// newest loaded one; nullptr when no form is loaded.
GtkWindow* dialog_parent();

// Shows a window in front and gives it the keyboard, also where no window
// manager runs to do that (GTK asks the manager alone for a window that is
// not yet shown).
void show_focused(GtkWindow* window);

// Hands every GDK event to GTK, and a close request to its form also while
// a modal dialog is up; the session installs it as GDK's event handler.
void handle_event(GdkEvent* event, gpointer);

// A form window's "key-press-event": hands the function keys to the form's
// key-down handler, and stops those it takes.
gboolean on_form_key_press(GtkWidget* window, GdkEventKey* key, gpointer form);

// Runs a dialog modally, in front and focused, and gives its response.
int run_modal(GtkWidget* dialog, GtkWindowPosition position = GTK_WIN_POS_CENTER_ON_PARENT);

// The desktop's recently used files as a file dialog opens, so that the
// file it picks is kept off that list unless the user had it there already.
class RecentFiles {
 public:
  static RecentFiles before_dialog();
  void forget_if_new(const std::string& path) const;

 private:
  std::set<std::string> uris_;
};

}  // namespace gtk_backend

namespace forms {

// Every control of a form lies on one GtkLayout, the client area; a frame
// only moves the origin of its children. A GtkLayout, unlike a GtkFixed,
// does not grow with its children, so a control below the client area
// (lstCode) stays unseen and the window keeps its design size.
struct Container::Impl {
  GtkLayout* layout;  // the form's client area
};

struct Form::Impl {
  explicit Impl(GtkWidget* native) : window(native) {}
  gtk_backend::WidgetRef window;
  GtkWidget* client_area = nullptr;
  std::vector<GtkWidget*> tab_order;
  bool destroyed = false;
  bool shown = false;
};

struct Frame::Impl {
  explicit Impl(GtkWidget* native) : frame(native) {}
  gtk_backend::WidgetRef frame;
};

struct Label::Impl {
  explicit Impl(GtkWidget* native) : label(native) {}
  gtk_backend::WidgetRef label;
};

struct TextBox::Impl {
  explicit Impl(GtkWidget* native) : entry(native) {}
  gtk_backend::WidgetRef entry;
};

struct DropDownList::Impl {
  explicit Impl(GtkWidget* native) : combo(native) {}
  gtk_backend::WidgetRef combo;
};

struct ListBox::Impl {
  explicit Impl(GtkWidget* scrolled_view);
  GtkWidget* view() const;  // an entries view (entries_view.hpp)
  gtk_backend::WidgetRef scroller;
};

struct CommandButton::Impl {
  explicit Impl(GtkWidget* native) : button(native) {}
  gtk_backend::WidgetRef button;
};

struct Image::Impl {
  explicit Impl(GtkWidget* native) : image(native) {}
  gtk_backend::WidgetRef image;
};

// Ticks stop once the form is unloaded.
struct Timer::Impl {
  Timer* timer;
  Form* form;
  GSource* source;
};

}  // namespace forms
