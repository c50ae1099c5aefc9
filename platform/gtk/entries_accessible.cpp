// The entries view's accessible and its rows'. The list keeps the row
// objects made so far by row number; a removal renumbers those after it, a
// load or a clear lets them all go. A row object that lost its row reports
// itself defunct to whoever still holds it. The row's name, states and
// place are read from the view whenever asked, so they never go stale.
#include "platform/gtk/entries_accessible.hpp"

#include <gtk/gtk-a11y.h>

#include <map>

#include "platform/gtk/entries_view.hpp"

namespace gtk_backend {
namespace {

G_DECLARE_FINAL_TYPE(EntryAccessible, entry_accessible, GTK_BACKEND, ENTRY_ACCESSIBLE, AtkObject)

struct _EntryAccessible {
  AtkObject parent;
  int row;      // -1 once its row is gone
  gchar* name;  // the last name handed out
};

}  // namespace

G_DECLARE_FINAL_TYPE(EntriesAccessible, entries_accessible, GTK_BACKEND, ENTRIES_ACCESSIBLE,
                     GtkWidgetAccessible)

struct _EntriesAccessible {
  GtkWidgetAccessible parent;
  std::map<int, AtkObject*>* rows;  // the row objects made so far, by row
};

namespace {

void entry_component_init(AtkComponentIface* iface);
void entries_selection_init(AtkSelectionIface* iface);

G_DEFINE_TYPE_WITH_CODE(EntryAccessible, entry_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, entry_component_init))
}  // namespace

G_DEFINE_TYPE_WITH_CODE(EntriesAccessible, entries_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, entries_selection_init))

namespace {

GtkWidget* view_of(AtkObject* list) { return gtk_accessible_get_widget(GTK_ACCESSIBLE(list)); }

// The view of a row object; null once the row or the view is gone.
GtkWidget* view_of_row(AtkObject* row) {
  if (GTK_BACKEND_ENTRY_ACCESSIBLE(row)->row < 0 || row->accessible_parent == nullptr)
    return nullptr;
  return view_of(row->accessible_parent);
}

// The view's accessible, if one was made: it marks itself on the view.
GQuark accessible_mark() { return g_quark_from_static_string("clickloom-entries-accessible"); }
AtkObject* made_accessible(GtkWidget* view) {
  return static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(view), accessible_mark()));
}

// The object of `row`, if one was made (not a reference).
AtkObject* made_row(AtkObject* list, int row) {
  const auto made = GTK_BACKEND_ENTRIES_ACCESSIBLE(list)->rows->find(row);
  return made != GTK_BACKEND_ENTRIES_ACCESSIBLE(list)->rows->end() ? made->second : nullptr;
}

// The object of `row`, made now if need be (a new reference).
AtkObject* ref_row(AtkObject* list, int row) {
  AtkObject*& made = (*GTK_BACKEND_ENTRIES_ACCESSIBLE(list)->rows)[row];
  if (made == nullptr) {
    made = ATK_OBJECT(g_object_new(entry_accessible_get_type(), nullptr));
    GTK_BACKEND_ENTRY_ACCESSIBLE(made)->row = row;
    atk_object_set_parent(made, list);
  }
  return ATK_OBJECT(g_object_ref(made));
}

void let_row_go(AtkObject* row) {
  GTK_BACKEND_ENTRY_ACCESSIBLE(row)->row = -1;
  atk_object_notify_state_change(row, ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(row);
}

void let_all_rows_go(AtkObject* list) {
  std::map<int, AtkObject*>& rows = *GTK_BACKEND_ENTRIES_ACCESSIBLE(list)->rows;
  for (const auto& [row, object] : rows) let_row_go(object);
  rows.clear();
}

// --- a row ---

const gchar* row_name(AtkObject* object) {
  EntryAccessible* self = GTK_BACKEND_ENTRY_ACCESSIBLE(object);
  GtkWidget* view = view_of_row(object);
  g_free(self->name);
  self->name = g_strdup(view != nullptr ? shown_entry_text(view, self->row).c_str() : "");
  return self->name;
}

gint row_index(AtkObject* object) { return GTK_BACKEND_ENTRY_ACCESSIBLE(object)->row; }

bool row_in_sight(GtkWidget* view, int row) {
  if (!gtk_widget_get_mapped(view)) return false;
  const GdkRectangle area = entry_area(view, row);
  return area.y + area.height > 0 && area.y < gtk_widget_get_allocated_height(view);
}

AtkStateSet* row_states(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(entry_accessible_parent_class)->ref_state_set(object);
  GtkWidget* view = view_of_row(object);
  if (view == nullptr) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  const int row = GTK_BACKEND_ENTRY_ACCESSIBLE(object)->row;
  for (AtkStateType state : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_SELECTABLE,
                             ATK_STATE_FOCUSABLE, ATK_STATE_VISIBLE}) {
    atk_state_set_add_state(states, state);
  }
  if (row_in_sight(view, row)) atk_state_set_add_state(states, ATK_STATE_SHOWING);
  if (row == selected_entry(view)) {
    atk_state_set_add_state(states, ATK_STATE_SELECTED);
    if (gtk_widget_has_focus(view)) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  }
  return states;
}

void row_finalize(GObject* object) {
  g_free(GTK_BACKEND_ENTRY_ACCESSIBLE(object)->name);
  G_OBJECT_CLASS(entry_accessible_parent_class)->finalize(object);
}

// The row's place on the screen or in the window: the view's, moved down
// by the row's place in the view.
void row_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType coords) {
  *x = *y = *width = *height = -1;
  AtkObject* object = ATK_OBJECT(component);
  GtkWidget* view = view_of_row(object);
  if (view == nullptr) return;
  gint view_x = 0;
  gint view_y = 0;
  gint view_width = 0;
  gint view_height = 0;
  atk_component_get_extents(ATK_COMPONENT(object->accessible_parent), &view_x, &view_y, &view_width,
                            &view_height, coords);
  const GdkRectangle area = entry_area(view, GTK_BACKEND_ENTRY_ACCESSIBLE(object)->row);
  *x = view_x + area.x;
  *y = view_y + area.y;
  *width = area.width;
  *height = area.height;
}

gboolean row_grab_focus(AtkComponent* component) {
  GtkWidget* view = view_of_row(ATK_OBJECT(component));
  if (view == nullptr) return FALSE;
  gtk_widget_grab_focus(view);
  select_entry(view, GTK_BACKEND_ENTRY_ACCESSIBLE(component)->row);
  return TRUE;
}

void entry_component_init(AtkComponentIface* iface) {
  iface->get_extents = row_extents;
  iface->grab_focus = row_grab_focus;
}

void entry_accessible_class_init(EntryAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = row_finalize;
  AtkObjectClass* object_class = ATK_OBJECT_CLASS(klass);
  object_class->get_name = row_name;
  object_class->get_index_in_parent = row_index;
  object_class->ref_state_set = row_states;
}

void entry_accessible_init(EntryAccessible* self) {
  self->row = -1;
  self->name = nullptr;
  ATK_OBJECT(self)->role = ATK_ROLE_LIST_ITEM;
}

// --- the list ---

gint list_child_count(AtkObject* list) {
  GtkWidget* view = view_of(list);
  return view != nullptr ? shown_count(view) : 0;
}

AtkObject* list_ref_child(AtkObject* list, gint row) {
  if (row < 0 || row >= list_child_count(list)) return nullptr;
  return ref_row(list, row);
}

// Its children come and go with the rows: a reader asks for them as it needs them.
AtkStateSet* list_states(AtkObject* list) {
  AtkStateSet* states = ATK_OBJECT_CLASS(entries_accessible_parent_class)->ref_state_set(list);
  if (view_of(list) != nullptr) atk_state_set_add_state(states, ATK_STATE_MANAGES_DESCENDANTS);
  return states;
}

// With the keyboard the view hands its focus on to the selected row.
void focus_changed(GtkWidget* view, GParamSpec*, AtkObject* list) {
  const int selected = selected_entry(view);
  if (selected < 0) return;
  AtkObject* row = ref_row(list, selected);
  const bool focused = gtk_widget_has_focus(view);
  atk_object_notify_state_change(row, ATK_STATE_FOCUSED, focused);
  if (focused) g_signal_emit_by_name(list, "active-descendant-changed", row);
  g_object_unref(row);
}

void list_widget_set(GtkAccessible* accessible) {
  GTK_ACCESSIBLE_CLASS(entries_accessible_parent_class)->widget_set(accessible);
  GtkWidget* view = gtk_accessible_get_widget(accessible);
  g_object_set_qdata(G_OBJECT(view), accessible_mark(), accessible);
  g_signal_connect(view, "notify::has-focus", G_CALLBACK(focus_changed), accessible);
}

void list_widget_unset(GtkAccessible* accessible) {
  GtkWidget* view = gtk_accessible_get_widget(accessible);
  g_signal_handlers_disconnect_by_data(view, accessible);
  g_object_set_qdata(G_OBJECT(view), accessible_mark(), nullptr);
  let_all_rows_go(ATK_OBJECT(accessible));
  GTK_ACCESSIBLE_CLASS(entries_accessible_parent_class)->widget_unset(accessible);
}

void list_finalize(GObject* object) {
  // Each row object holds its list: none is left by now.
  delete GTK_BACKEND_ENTRIES_ACCESSIBLE(object)->rows;
  G_OBJECT_CLASS(entries_accessible_parent_class)->finalize(object);
}

// One row at most is selected: the view's.
gboolean select_row(AtkSelection* selection, gint row) {
  GtkWidget* view = view_of(ATK_OBJECT(selection));
  if (view == nullptr || row < 0 || row >= shown_count(view)) return FALSE;
  select_entry(view, row);
  return TRUE;
}

gboolean clear_selection(AtkSelection* selection) {
  GtkWidget* view = view_of(ATK_OBJECT(selection));
  if (view == nullptr) return FALSE;
  select_entry(view, -1);
  return TRUE;
}

gint selected_count(AtkSelection* selection) {
  GtkWidget* view = view_of(ATK_OBJECT(selection));
  return view != nullptr && selected_entry(view) >= 0 ? 1 : 0;
}

AtkObject* ref_selected(AtkSelection* selection, gint nth) {
  if (nth != 0 || selected_count(selection) == 0) return nullptr;
  return ref_row(ATK_OBJECT(selection), selected_entry(view_of(ATK_OBJECT(selection))));
}

gboolean is_row_selected(AtkSelection* selection, gint row) {
  GtkWidget* view = view_of(ATK_OBJECT(selection));
  return view != nullptr && row >= 0 && selected_entry(view) == row;
}

gboolean unselect(AtkSelection* selection, gint nth) {
  return nth == 0 && selected_count(selection) == 1 && clear_selection(selection);
}

void entries_selection_init(AtkSelectionIface* iface) {
  iface->add_selection = select_row;
  iface->clear_selection = clear_selection;
  iface->get_selection_count = selected_count;
  iface->ref_selection = ref_selected;
  iface->is_child_selected = is_row_selected;
  iface->remove_selection = unselect;
}

}  // namespace

void entries_accessible_class_init(EntriesAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = list_finalize;
  AtkObjectClass* object_class = ATK_OBJECT_CLASS(klass);
  object_class->get_n_children = list_child_count;
  object_class->ref_child = list_ref_child;
  object_class->ref_state_set = list_states;
  GtkAccessibleClass* accessible_class = GTK_ACCESSIBLE_CLASS(klass);
  accessible_class->widget_set = list_widget_set;
  accessible_class->widget_unset = list_widget_unset;
}

void entries_accessible_init(EntriesAccessible* self) {
  self->rows = new std::map<int, AtkObject*>;
}

void accessible_selection_moved(GtkWidget* view, int previous) {
  AtkObject* list = made_accessible(view);
  if (list == nullptr) return;
  if (AtkObject* was = made_row(list, previous)) {
    atk_object_notify_state_change(was, ATK_STATE_SELECTED, FALSE);
    atk_object_notify_state_change(was, ATK_STATE_FOCUSED, FALSE);
  }
  const int selected = selected_entry(view);
  if (selected >= 0) {
    AtkObject* row = ref_row(list, selected);
    atk_object_notify_state_change(row, ATK_STATE_SELECTED, TRUE);
    if (gtk_widget_has_focus(view)) {
      atk_object_notify_state_change(row, ATK_STATE_FOCUSED, TRUE);
      g_signal_emit_by_name(list, "active-descendant-changed", row);
    }
    g_object_unref(row);
  }
  g_signal_emit_by_name(list, "selection-changed");
}

void accessible_row_appended(GtkWidget* view) {
  AtkObject* list = made_accessible(view);
  if (list == nullptr) return;
  const int row = shown_count(view) - 1;
  AtkObject* object = ref_row(list, row);
  g_signal_emit_by_name(list, "children-changed::add", row, object);
  g_object_unref(object);
}

void accessible_row_removed(GtkWidget* view, int index, bool was_selected) {
  AtkObject* list = made_accessible(view);
  if (list == nullptr) return;
  std::map<int, AtkObject*>& rows = *GTK_BACKEND_ENTRIES_ACCESSIBLE(list)->rows;
  AtkObject* removed = nullptr;
  if (const auto made = rows.find(index); made != rows.end()) {
    removed = made->second;
    rows.erase(made);
  } else {  // a reader is told which object left, even one it never asked for
    removed = ATK_OBJECT(g_object_new(entry_accessible_get_type(), nullptr));
    atk_object_set_parent(removed, list);
  }
  // The rows after it move up one.
  for (auto after = rows.upper_bound(index); after != rows.end();) {
    auto node = rows.extract(after++);
    GTK_BACKEND_ENTRY_ACCESSIBLE(node.mapped())->row = --node.key();
    rows.insert(std::move(node));
  }
  g_signal_emit_by_name(list, "children-changed::remove", index, removed);
  let_row_go(removed);
  if (was_selected) g_signal_emit_by_name(list, "selection-changed");
}

void accessible_rows_replaced(GtkWidget* view, bool had_selection) {
  AtkObject* list = made_accessible(view);
  if (list == nullptr) return;
  let_all_rows_go(list);
  g_signal_emit_by_name(list, "visible-data-changed");
  if (had_selection) g_signal_emit_by_name(list, "selection-changed");
}

}  // namespace gtk_backend
