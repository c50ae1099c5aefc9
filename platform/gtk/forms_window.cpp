// Forms as GTK windows: a fixed-size window whose client area is a GtkLayout,
// placed by its client area's top left corner.
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/common/backend.hpp"
#include "platform/common/form_rules.hpp"
#include "platform/gtk/gtk_forms.hpp"
#include "platform/gtk/x11/x11_screen_origin.hpp"

namespace forms {
namespace {

// Every form object alive, loaded or not, oldest first.
std::vector<Form*>& live_forms() {
  static std::vector<Form*> forms;
  return forms;
}

GdkPixbuf* pixbuf_of(const char* const* xpm) {
  return gdk_pixbuf_new_from_xpm_data(const_cast<const char**>(xpm));
}

void set_icon(GtkWindow* window, const Icon& icon) {
  GList* pictures = nullptr;
  for (const char* const* xpm : {icon.large, icon.small}) {
    if (xpm != nullptr) pictures = g_list_append(pictures, pixbuf_of(xpm));
  }
  gtk_window_set_icon_list(window, pictures);
  g_list_free_full(pictures, g_object_unref);
}

// A tool window is a toolbar to the window manager: openbox draws minimize
// and maximize on every normal, dialog and utility window, whatever the
// Motif hints and the fixed size say, and leaves them off a toolbar alone.
GdkWindowTypeHint type_hint_of(BorderStyle border) {
  switch (border) {
    case BorderStyle::FixedDialog:
      return GDK_WINDOW_TYPE_HINT_DIALOG;
    case BorderStyle::FixedToolWindow:
      return GDK_WINDOW_TYPE_HINT_TOOLBAR;
    case BorderStyle::FixedSingle:
      break;
  }
  return GDK_WINDOW_TYPE_HINT_NORMAL;
}

// The window keeps its client area's size through its size hints, the
// smallest and the largest size being that one. GTK's non-resizable
// property would do the same, but at the price of a resize pass that asks
// the X server about the screen and the window manager on every frame in
// which a caption changed.
void keep_size(GtkWindow* window, int width, int height) {
  GdkGeometry size{};
  size.min_width = size.max_width = width;
  size.min_height = size.max_height = height;
  gtk_window_set_geometry_hints(window, nullptr, &size,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

// What the window manager may offer: never resizing or maximizing; a fixed
// single window can be minimized; a window without title-bar buttons can
// only be moved.
void set_frame_functions(GdkWindow* window, const FormDesign& design) {
  int functions = GDK_FUNC_MOVE;
  int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
  if (design.title_bar_buttons) {
    functions |= GDK_FUNC_CLOSE;
    decorations |= GDK_DECOR_MENU;
    if (design.border == BorderStyle::FixedSingle) {
      functions |= GDK_FUNC_MINIMIZE;
      decorations |= GDK_DECOR_MINIMIZE;
    }
  }
  gdk_window_set_functions(window, static_cast<GdkWMFunction>(functions));
  gdk_window_set_decorations(window, static_cast<GdkWMDecoration>(decorations));
}

// The close box, or a window manager's close (openbox offers Close whatever
// the hints say): GTK never destroys the window itself.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  rules::close_requested(*static_cast<Form*>(data));
  return TRUE;
}

// Tab and the first focus follow the order in which the controls were made.
void set_tab_order(Form::Impl& impl) {
  GList* chain = nullptr;
  for (GtkWidget* widget : impl.tab_order) chain = g_list_append(chain, widget);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(impl.client_area), chain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(chain);
}

void focus_first_control(const Form::Impl& impl) {
  for (GtkWidget* widget : impl.tab_order) {
    if (gtk_widget_child_focus(widget, GTK_DIR_TAB_FORWARD)) return;
  }
}

}  // namespace

Container::Container() = default;
Container::~Container() = default;

Form::Form(FormDesign design)
    : design_(std::move(design)),
      impl_(std::make_unique<Impl>(gtk_window_new(GTK_WINDOW_TOPLEVEL))) {
  using gtk_backend::to_pixels;
  form_ = this;
  GtkWindow* window = GTK_WINDOW(impl_->window.get());
  gtk_window_set_title(window, design_.caption.c_str());
  keep_size(window, to_pixels(design_.width), to_pixels(design_.height));
  gtk_window_set_type_hint(window, type_hint_of(design_.border));
  gtk_window_set_skip_taskbar_hint(window, !design_.show_in_taskbar);
  gtk_window_set_deletable(window, design_.title_bar_buttons);
  if (design_.icon != nullptr) set_icon(window, *design_.icon);
  // Static gravity: the position is that of the client area, not of the frame.
  gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
  const gtk_backend::PixelPoint place =
      gtk_backend::window_place_of(to_pixels(design_.left), to_pixels(design_.top));
  gtk_window_move(window, place.x, place.y);
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(window)), "form");

  impl_->client_area = gtk_layout_new(nullptr, nullptr);
  gtk_widget_set_size_request(impl_->client_area, to_pixels(design_.width),
                              to_pixels(design_.height));
  gtk_container_add(GTK_CONTAINER(window), impl_->client_area);
  gtk_widget_show(impl_->client_area);
  container_impl_ =
      std::make_unique<Container::Impl>(Container::Impl{GTK_LAYOUT(impl_->client_area)});

  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window, "key-press-event", G_CALLBACK(gtk_backend::on_form_key_press), this);
  gtk_widget_realize(GTK_WIDGET(window));  // loaded: the native window exists, hidden
  set_frame_functions(gtk_widget_get_window(GTK_WIDGET(window)), design_);
  live_forms().push_back(this);
}

Form::~Form() {
  std::erase(live_forms(), this);
  backend::destroy_window(*this);
}

NativeHandle Form::hWnd() const { return impl_->window.get(); }

void backend::show_window(Form& form) {
  Form::Impl& impl = form.impl();
  if (impl.destroyed) return;
  if (!impl.shown) {
    impl.shown = true;
    set_tab_order(impl);
    focus_first_control(impl);  // before the window maps, or GTK picks a focus of its own
  }
  gtk_backend::show_focused(GTK_WINDOW(impl.window.get()));
}

void backend::set_caption(Form& form) {
  gtk_window_set_title(GTK_WINDOW(form.hWnd()), form.Caption().c_str());
}

void backend::destroy_window(Form& form) {
  Form::Impl& impl = form.impl();
  if (impl.destroyed) return;
  impl.destroyed = true;
  g_signal_handlers_disconnect_by_data(impl.window.get(), &form);
  // The controls outlive their form's window, as on every backend: a handler
  // may still read what a closed form's boxes and lists hold, which a
  // destroyed entry or combo box forgets. Taken off the client area first,
  // each widget lives on in its control's reference.
  for (GtkWidget* widget : impl.tab_order) {
    gtk_container_remove(GTK_CONTAINER(impl.client_area), widget);
  }
  gtk_widget_destroy(impl.window.get());
}

// Leaving the process closes every window with the X connection, at once,
// also from inside a handler that waits in a nested main loop.
[[noreturn]] void End(int exit_status) {
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
  std::fflush(nullptr);
  std::_Exit(exit_status);
}

// Standard output and error are always there on Linux (a closed one is the
// starter's choice), so the text never needs a window.
bool WriteToConsole(const std::string& text, ConsoleStream stream) {
  std::FILE* file = stream == ConsoleStream::Output ? stdout : stderr;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
  return true;
}

void backend::show_text_box(const std::string& text, int style, const std::string& title) {
  MsgBox(text, style, title);
}

}  // namespace forms

GtkWindow* gtk_backend::dialog_parent() {
  forms::Form* newest = nullptr;
  for (forms::Form* form : forms::live_forms()) {
    if (!form->Loaded()) continue;
    GtkWindow* window = GTK_WINDOW(form->hWnd());
    if (gtk_window_is_active(window)) return window;
    newest = form;
  }
  return newest != nullptr ? GTK_WINDOW(newest->hWnd()) : nullptr;
}

void gtk_backend::show_focused(GtkWindow* window) {
  gtk_widget_show(GTK_WIDGET(window));
  gtk_window_present(window);
}

// GTK drops a close request for a window that a modal dialog keeps from its
// input; a form takes it all the same, so that closing the main window ends
// the program whatever is open over it.
void gtk_backend::handle_event(GdkEvent* event, gpointer) {
  if (event->type == GDK_DELETE) {
    GtkWidget* window = gtk_get_event_widget(event);
    for (forms::Form* form : forms::live_forms()) {
      if (form->Loaded() && form->hWnd() == window) {
        gtk_widget_event(window, event);
        return;
      }
    }
  }
  gtk_main_do_event(event);
}
