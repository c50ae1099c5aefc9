// A screen reader reads the GTK list box through ATK: a list of its rows,
// each a list item named by what the row shows, made only when asked for,
// with the selection and the changes to the rows told as they happen. Read
// here in-process, as the accessibility bridge reads it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/common/form_rules.hpp"
#include "platform/forms.hpp"
#include "tests/contract/gtk_widgets.hpp"

// Last: Xlib's macros clash with names above.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace {

// A list whose Delete removes the selected entry and selects the next, as
// the main form's does.
class ReadForm : public forms::Form {
 public:
  ReadForm()
      : forms::Form({.caption = "Read", .left = 300, .top = 300, .width = 3000, .height = 2400}) {}
  std::vector<std::string> entries;
  forms::ListBox list{*this, {"", 120, 120, 2400, 1200}, entries, [this](int key) {
                        const int index = list.ListIndex();
                        if (key != forms::kKeyDelete || index < 0) return;
                        entries.erase(entries.begin() + index);
                        list.ShowRemoved(index);
                        list.SetListIndex(std::min(index, list.ListCount() - 1));
                      }};

  void show_entries(int count) {
    entries.clear();
    for (int i = 0; i < count; ++i) entries.push_back("entry " + std::to_string(i));
    list.ShowAll();
  }
};

void let_events_pass() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  while (std::chrono::steady_clock::now() < end) forms::WaitEvents(0.02);
}

GtkWidget* view_of(const forms::ListBox& list) {
  return gtk_bin_get_child(GTK_BIN(contract::widget_of(list, GTK_TYPE_SCROLLED_WINDOW)));
}

struct Row {
  std::string name;
  AtkRole role = ATK_ROLE_INVALID;
  int index = -1;
};

// What the reader learns of child `n`; an empty name and an invalid role
// when the list has no such child.
Row read_child(AtkObject* list, int n) {
  AtkObject* child = atk_object_ref_accessible_child(list, n);
  if (child == nullptr) return {};
  Row row{atk_object_get_name(child), atk_object_get_role(child),
          atk_object_get_index_in_parent(child)};
  g_object_unref(child);
  return row;
}

bool has_state(AtkObject* object, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool has = atk_state_set_contains_state(states, state);
  g_object_unref(states);
  return has;
}

std::string selected_name(AtkObject* list) {
  AtkObject* selected = atk_selection_ref_selection(ATK_SELECTION(list), 0);
  if (selected == nullptr) return "(none)";
  std::string name = atk_object_get_name(selected);
  g_object_unref(selected);
  return name;
}

// Counts the notifications a reader follows, and where rows came and went.
struct Heard {
  int selection_changed = 0;
  int active_descendant = 0;
  int visible_data = 0;
  std::vector<int> added;
  std::vector<int> removed;
};

void listen(AtkObject* list, Heard& heard) {
  g_signal_connect(list, "selection-changed",
                   G_CALLBACK(+[](AtkObject*, Heard* h) { ++h->selection_changed; }), &heard);
  g_signal_connect(list, "active-descendant-changed",
                   G_CALLBACK(+[](AtkObject*, gpointer, Heard* h) { ++h->active_descendant; }),
                   &heard);
  g_signal_connect(list, "visible-data-changed",
                   G_CALLBACK(+[](AtkObject*, Heard* h) { ++h->visible_data; }), &heard);
  g_signal_connect(list, "children-changed::add",
                   G_CALLBACK(+[](AtkObject*, guint index, gpointer, Heard* h) {
                     h->added.push_back(static_cast<int>(index));
                   }),
                   &heard);
  g_signal_connect(list, "children-changed::remove",
                   G_CALLBACK(+[](AtkObject*, guint index, gpointer, Heard* h) {
                     h->removed.push_back(static_cast<int>(index));
                   }),
                   &heard);
}

class GtkListAccessible : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    let_events_pass();
    list = gtk_widget_get_accessible(view_of(form.list));
    listen(list, heard);
  }
  void TearDown() override { g_signal_handlers_disconnect_by_data(list, &heard); }
  ReadForm form;
  AtkObject* list = nullptr;
  Heard heard;
};

TEST_F(GtkListAccessible, ALoadShowsEveryRowAsAListItemNamedByItsShownText) {
  EXPECT_EQ(atk_object_get_role(list), ATK_ROLE_LIST);
  EXPECT_TRUE(ATK_IS_SELECTION(list));
  EXPECT_EQ(atk_object_get_n_accessible_children(list), 0);

  form.show_entries(500'000);
  form.entries[499'999] = std::string(forms::rules::kShownCharacters + 40, 'x');
  let_events_pass();
  EXPECT_EQ(heard.visible_data, 1);
  ASSERT_EQ(atk_object_get_n_accessible_children(list), 500'000);
  struct Case {
    int n;
    Row row;
  };
  for (const Case& c :
       {Case{0, {"entry 0", ATK_ROLE_LIST_ITEM, 0}}, Case{1, {"entry 1", ATK_ROLE_LIST_ITEM, 1}},
        Case{499'999,
             {std::string(forms::rules::kShownCharacters, 'x'), ATK_ROLE_LIST_ITEM, 499'999}},
        Case{500'000, {}}, Case{-1, {}}}) {
    const Row row = read_child(list, c.n);
    EXPECT_EQ(row.name, c.row.name) << c.n;
    EXPECT_EQ(row.role, c.row.role) << c.n;
    EXPECT_EQ(row.index, c.row.index) << c.n;
  }
  // Asked twice, a row is the same object: a reader may compare them.
  AtkObject* first = atk_object_ref_accessible_child(list, 0);
  AtkObject* again = atk_object_ref_accessible_child(list, 0);
  EXPECT_EQ(first, again);
  g_object_unref(again);
  EXPECT_EQ(atk_object_get_parent(first), list);
  EXPECT_TRUE(has_state(first, ATK_STATE_SELECTABLE));
  EXPECT_TRUE(has_state(first, ATK_STATE_SHOWING));
  EXPECT_FALSE(has_state(first, ATK_STATE_SELECTED));
  AtkObject* last = atk_object_ref_accessible_child(list, 499'999);
  EXPECT_TRUE(has_state(last, ATK_STATE_VISIBLE));
  EXPECT_FALSE(has_state(last, ATK_STATE_SHOWING));  // scrolled out of sight
  // The first row lies at the top of the view, one row high.
  gint x, y, width, height, view_x, view_y, view_width, view_height;
  atk_component_get_extents(ATK_COMPONENT(first), &x, &y, &width, &height, ATK_XY_SCREEN);
  atk_component_get_extents(ATK_COMPONENT(list), &view_x, &view_y, &view_width, &view_height,
                            ATK_XY_SCREEN);
  EXPECT_EQ(x, view_x);
  EXPECT_EQ(y, view_y);
  EXPECT_EQ(width, view_width);
  EXPECT_GT(height, 0);
  EXPECT_LT(height, view_height);

  // A new load lets the old rows go: their objects say so.
  form.show_entries(2);
  EXPECT_EQ(heard.visible_data, 2);
  EXPECT_EQ(atk_object_get_n_accessible_children(list), 2);
  EXPECT_TRUE(has_state(first, ATK_STATE_DEFUNCT));
  EXPECT_TRUE(has_state(last, ATK_STATE_DEFUNCT));
  EXPECT_EQ(read_child(list, 1).name, "entry 1");
  // Nor does the list keep them: the reader's reference was the last.
  g_object_add_weak_pointer(G_OBJECT(first), reinterpret_cast<gpointer*>(&first));
  g_object_unref(first);
  EXPECT_EQ(first, nullptr);
  g_object_unref(last);

  form.entries.push_back("added");
  form.list.ShowAppended();
  EXPECT_EQ(heard.added, std::vector<int>{2});
  EXPECT_EQ(read_child(list, 2).name, "added");
  form.show_entries(0);
  EXPECT_EQ(atk_object_get_n_accessible_children(list), 0);
}

TEST_F(GtkListAccessible, TheSelectionIsToldAndCanBeSetByAReader) {
  form.show_entries(10);
  gtk_widget_grab_focus(view_of(form.list));
  let_events_pass();
  EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(list)), 0);
  EXPECT_EQ(selected_name(list), "(none)");

  form.list.SetListIndex(3);
  EXPECT_EQ(heard.selection_changed, 1);
  EXPECT_EQ(heard.active_descendant, 1);
  EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(list)), 1);
  EXPECT_EQ(selected_name(list), "entry 3");
  EXPECT_TRUE(atk_selection_is_child_selected(ATK_SELECTION(list), 3));
  EXPECT_FALSE(atk_selection_is_child_selected(ATK_SELECTION(list), 2));
  AtkObject* third = atk_object_ref_accessible_child(list, 3);
  EXPECT_TRUE(has_state(third, ATK_STATE_SELECTED));
  EXPECT_TRUE(has_state(third, ATK_STATE_FOCUSED));  // the view has the keyboard
  form.list.SetListIndex(3);                         // the same row again: nothing new
  EXPECT_EQ(heard.selection_changed, 1);

  // A reader's choice is the view's selection.
  EXPECT_TRUE(atk_selection_add_selection(ATK_SELECTION(list), 7));
  EXPECT_EQ(form.list.ListIndex(), 7);
  EXPECT_FALSE(has_state(third, ATK_STATE_SELECTED));
  EXPECT_FALSE(atk_selection_add_selection(ATK_SELECTION(list), 10));
  EXPECT_EQ(form.list.ListIndex(), 7);
  EXPECT_TRUE(atk_selection_clear_selection(ATK_SELECTION(list)));
  EXPECT_EQ(form.list.ListIndex(), -1);
  EXPECT_EQ(heard.selection_changed, 3);
  g_object_unref(third);
}

TEST_F(GtkListAccessible, DeleteRemovesItsRowAndTheNextIsSelected) {
  form.show_entries(5);
  AtkObject* kept = atk_object_ref_accessible_child(list, 4);
  AtkObject* deleted = atk_object_ref_accessible_child(list, 2);
  form.list.SetListIndex(2);
  GtkWidget* view = view_of(form.list);
  gtk_widget_grab_focus(view);
  let_events_pass();
  heard = {};

  Display* display = gdk_x11_display_get_xdisplay(gtk_widget_get_display(view));
  const KeyCode key = XKeysymToKeycode(display, XK_Delete);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XFlush(display);
  let_events_pass();

  ASSERT_EQ(form.list.ListCount(), 4);
  EXPECT_EQ(atk_object_get_n_accessible_children(list), 4);
  EXPECT_EQ(heard.removed, std::vector<int>{2});
  EXPECT_TRUE(has_state(deleted, ATK_STATE_DEFUNCT));
  // The rows after it moved up, their objects with them.
  EXPECT_EQ(atk_object_get_index_in_parent(kept), 3);
  EXPECT_EQ(std::string(atk_object_get_name(kept)), "entry 4");
  EXPECT_EQ(read_child(list, 2).name, "entry 3");
  EXPECT_EQ(selected_name(list), "entry 3");
  EXPECT_GE(heard.selection_changed, 1);
  EXPECT_EQ(heard.active_descendant, 1);
  g_object_unref(kept);
  g_object_unref(deleted);
}

}  // namespace
