// The contract driver of the GTK backend: it runs the suite on a private
// Xvfb and answers dialogs with real key presses through XTest.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/gtk_forms.hpp"
#include "platform/gtk/gtk_session.hpp"
#include "tests/contract/contract_driver.hpp"
#include "tests/support/x_session.hpp"

// Last: Xlib's macros (None, Bool, Status) clash with names in GoogleTest.
#include <X11/XKBlib.h>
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

// The entry that the backend put at the box's place on its client area.
GtkEditable* entry_of(const forms::TextBox& box) {
  const forms::Container::Impl& origin = box.container().container_impl();
  const int x = gtk_backend::to_pixels(origin.left + box.design().left);
  const int y = gtk_backend::to_pixels(origin.top + box.design().top);
  GtkEditable* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(origin.layout));
  for (GList* each = children; each != nullptr; each = each->next) {
    int child_x = 0;
    int child_y = 0;
    gtk_container_child_get(GTK_CONTAINER(origin.layout), GTK_WIDGET(each->data), "x", &child_x,
                            "y", &child_y, nullptr);
    if (GTK_IS_ENTRY(each->data) && child_x == x && child_y == y) found = GTK_EDITABLE(each->data);
  }
  g_list_free(children);
  return found;
}

}  // namespace

void answer_next_input_box(std::optional<std::string> text) {
  on_main_loop_after(0, [text] { answer_when_up(text); });
}

// As pasted at the end of the box: GTK keeps to the maximum length there as
// it does for typing.
void type_into(forms::TextBox& box, const std::string& text) {
  GtkEditable* entry = entry_of(box);
  ASSERT_NE(entry, nullptr);
  int end = gtk_entry_get_text_length(GTK_ENTRY(entry));
  gtk_editable_insert_text(entry, text.c_str(), static_cast<int>(text.size()), &end);
}

void pick(forms::DropDownList& list, int index) { list.SetListIndex(index); }

void post_event_after(double seconds, std::function<void()> handler) {
  on_main_loop_after(seconds, std::move(handler));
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
