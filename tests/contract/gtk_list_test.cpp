// The GTK list box draws and steers its rows itself: the keys, the mouse and
// the wheel, driven through XTest as a user's, move its selection and its
// scrolled place as a list box's do, and Tab leaves it in the tab order.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/forms.hpp"
#include "platform/gtk/entries_view.hpp"
#include "tests/contract/gtk_widgets.hpp"

// Last: Xlib's macros clash with names above.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace {

class ListForm : public forms::Form {
 public:
  ListForm()
      : forms::Form({.caption = "Lists", .left = 300, .top = 300, .width = 3000, .height = 2400}) {}
  std::vector<std::string> entries;
  forms::ListBox list{*this, {"", 120, 120, 2400, 1200}, entries};
  forms::CommandButton after{*this, {"After", 120, 1500, 1200, 375}, [] {}};

  void show_entries(int count) {
    entries.clear();
    for (int i = 0; i < count; ++i) entries.push_back("entry " + std::to_string(i));
    list.ShowAll();
  }
};

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

void let_events_pass() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  while (std::chrono::steady_clock::now() < end) forms::WaitEvents(0.02);
}

void press_key(KeySym keysym) {
  Display* display = x_display();
  const KeyCode key = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XFlush(display);
  let_events_pass();
}

GtkWidget* view_of(const forms::ListBox& list) {
  GtkWidget* scroller = contract::widget_of(list, GTK_TYPE_SCROLLED_WINDOW);
  return gtk_bin_get_child(GTK_BIN(scroller));
}

// Presses `button` at a point of the view, in the view's own pixels.
void press_at(GtkWidget* view, int x, int y, unsigned button) {
  int origin_x = 0;
  int origin_y = 0;
  gdk_window_get_origin(gtk_widget_get_window(view), &origin_x, &origin_y);
  Display* display = x_display();
  XTestFakeMotionEvent(display, -1, origin_x + x, origin_y + y, CurrentTime);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XFlush(display);
  let_events_pass();
}

int row_height(const forms::ListBox& list) {
  gint minimum = 0;
  gint natural = 0;
  gtk_widget_get_preferred_height(view_of(list), &minimum, &natural);
  return natural;
}

class GtkListBox : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    let_events_pass();
  }
  ListForm form;
};

TEST_F(GtkListBox, KeysMoveTheSelectionAndKeepItInSight) {
  form.show_entries(100);
  gtk_widget_grab_focus(view_of(form.list));
  let_events_pass();
  GtkAdjustment* scrolled = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view_of(form.list)));
  const int row = row_height(form.list);
  struct Step {
    KeySym key;
    int selected;
  };
  for (const Step step : {Step{XK_Up, 0}, Step{XK_Down, 1}, Step{XK_Up, 0}, Step{XK_Up, 0},
                          Step{XK_End, 99}, Step{XK_Down, 99}, Step{XK_Home, 0}}) {
    press_key(step.key);
    EXPECT_EQ(form.list.ListIndex(), step.selected) << XKeysymToString(step.key);
    // The selected row lies wholly in the visible area.
    const double top = gtk_adjustment_get_value(scrolled);
    EXPECT_LE(top, step.selected * row) << XKeysymToString(step.key);
    EXPECT_GE(top + gtk_adjustment_get_page_size(scrolled), (step.selected + 1) * row)
        << XKeysymToString(step.key);
  }
  press_key(XK_Page_Down);
  const int paged = form.list.ListIndex();
  EXPECT_GT(paged, 1);  // more than a row: a visible area
  EXPECT_LT(paged, 99);
  press_key(XK_Page_Up);
  EXPECT_EQ(form.list.ListIndex(), 0);

  press_key(XK_Tab);
  EXPECT_TRUE(gtk_widget_has_focus(contract::widget_of(form.after, GTK_TYPE_BUTTON)));
  EXPECT_EQ(form.list.ListIndex(), 0);
}

TEST_F(GtkListBox, KeysInAnEmptyListSelectNothing) {
  form.show_entries(0);
  gtk_widget_grab_focus(view_of(form.list));
  for (KeySym key : {XK_Down, XK_End, XK_Page_Down}) {
    press_key(key);
    EXPECT_EQ(form.list.ListIndex(), -1) << XKeysymToString(key);
  }
}

TEST_F(GtkListBox, AClickPicksTheRowUnderItAndTheWheelScrolls) {
  form.show_entries(3);
  GtkWidget* view = view_of(form.list);
  const int row = row_height(form.list);
  press_at(view, 10, row * 2 + row / 2, 1);
  EXPECT_EQ(form.list.ListIndex(), 2);
  EXPECT_TRUE(gtk_widget_has_focus(view));
  press_at(view, 10, row * 3 + row / 2, 1);  // below the last row
  EXPECT_EQ(form.list.ListIndex(), 2);

  form.show_entries(1000);
  EXPECT_EQ(contract::top_entry(view), 0);
  press_at(view, 10, row / 2, 5);  // the wheel, down
  EXPECT_GT(contract::top_entry(view), 0);
  EXPECT_EQ(form.list.ListIndex(), -1);
  // Scrolled by part of a row, maybe: the row under the click is picked.
  const double scrolled =
      gtk_adjustment_get_value(gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view)));
  press_at(view, 10, row / 2, 1);
  EXPECT_EQ(form.list.ListIndex(), static_cast<int>((scrolled + row / 2) / row));
}

}  // namespace
