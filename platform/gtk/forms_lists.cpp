// The pick-only drop-down (a GtkComboBoxText) and the list box (a
// one-column GtkTreeView over an entries model of the program's entries).
#include "platform/common/form_rules.hpp"
#include "platform/gtk/entries_model.hpp"
#include "platform/gtk/gtk_forms.hpp"

namespace forms {
namespace {

int count_of(GtkTreeModel* model) { return gtk_tree_model_iter_n_children(model, nullptr); }

// The text of row `index` of a one-column model; empty outside its rows.
std::string row_text(GtkTreeModel* model, int index) {
  GtkTreeIter row;
  if (index < 0 || !gtk_tree_model_iter_nth_child(model, &row, nullptr, index)) return {};
  gchar* text = nullptr;
  gtk_tree_model_get(model, &row, 0, &text, -1);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

// Entries wider than the control are cut at its edge, as the control keeps
// its size.
void cut_long_entries(GtkCellRenderer* renderer) {
  g_object_set(renderer, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
}

GtkWidget* new_combo() {
  GtkWidget* combo = gtk_combo_box_text_new();
  GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
  for (GList* cell = cells; cell != nullptr; cell = cell->next) {
    cut_long_entries(GTK_CELL_RENDERER(cell->data));
  }
  g_list_free(cells);
  return combo;
}

GtkWidget* new_list_view(GtkTreeModel* model) {
  GtkWidget* view = gtk_tree_view_new_with_model(model);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view), FALSE);
  GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
  cut_long_entries(renderer);
  gtk_cell_renderer_set_padding(renderer, 0, 0);  // rows as close as a classic list box's
  GtkTreeViewColumn* column =
      gtk_tree_view_column_new_with_attributes("", renderer, "text", 0, nullptr);
  // Every row one text line high: the view need not measure each row that
  // comes, so showing a list of any length costs a row's node each.
  gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
  gtk_tree_view_column_set_expand(column, TRUE);
  gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
  gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(view), TRUE);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  gtk_widget_show(view);
  return scroller;
}

gboolean on_key_press(GtkWidget*, GdkEventKey* key, gpointer list) {
  if (key->keyval != GDK_KEY_Delete && key->keyval != GDK_KEY_KP_Delete) return FALSE;
  static_cast<ListBox*>(list)->KeyDown(kKeyDelete);
  return TRUE;
}

}  // namespace

ListBox::Impl::Impl(GtkTreeModel* entries) : scroller(new_list_view(entries)), model(entries) {}

GtkTreeView* ListBox::Impl::view() const {
  return GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(scroller.get())));
}

DropDownList::DropDownList(Container& parent, Design design)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>(new_combo())) {
  gtk_backend::place(parent, this->design(), impl_->combo.get());
}
DropDownList::~DropDownList() = default;

void DropDownList::AddItem(const std::string& item) {
  gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(impl_->combo.get()), item.c_str());
}

int DropDownList::ListCount() const {
  return count_of(gtk_combo_box_get_model(GTK_COMBO_BOX(impl_->combo.get())));
}

std::string DropDownList::List(int index) const {
  return row_text(gtk_combo_box_get_model(GTK_COMBO_BOX(impl_->combo.get())), index);
}

int DropDownList::ListIndex() const {
  return gtk_combo_box_get_active(GTK_COMBO_BOX(impl_->combo.get()));
}

void DropDownList::SetListIndex(int index) {
  gtk_combo_box_set_active(GTK_COMBO_BOX(impl_->combo.get()),
                           rules::picked_entry(index, ListCount()));
}

std::string DropDownList::Text() const { return List(ListIndex()); }

ListBox::ListBox(Container& parent, Design design, const std::vector<std::string>& entries,
                 std::function<void(int)> on_key_down)
    : Control(parent, std::move(design)),
      on_key_down_(std::move(on_key_down)),
      impl_(std::make_unique<Impl>(gtk_backend::new_entries_model(entries))) {
  gtk_backend::place(parent, this->design(), impl_->scroller.get());
  g_signal_connect(impl_->view(), "key-press-event", G_CALLBACK(on_key_press), this);
}
ListBox::~ListBox() = default;

void ListBox::ShowAppended() { gtk_backend::entries_appended(impl_->model.get()); }

void ListBox::ShowRemoved(int index) {
  const bool selected = ListIndex() == index;
  gtk_backend::entry_removed(impl_->model.get(), index);
  // The view would select the row that took the removed one's place.
  if (selected) gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(impl_->view()));
}

// The view lets go of the model while it takes the new rows in, so it
// builds them once when it takes the model back, rather than following
// each row's notice.
void ListBox::ShowAll() {
  GtkTreeView* view = impl_->view();
  gtk_tree_view_set_model(view, nullptr);
  gtk_backend::entries_replaced(impl_->model.get());
  gtk_tree_view_set_model(view, impl_->model.get());
  gtk_adjustment_set_value(gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view)), 0);
}

int ListBox::ListCount() const { return gtk_backend::shown_count(impl_->model.get()); }

int ListBox::ListIndex() const {
  GtkTreeModel* model = nullptr;
  GtkTreeIter row;
  if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(impl_->view()), &model, &row)) {
    return -1;
  }
  GtkTreePath* path = gtk_tree_model_get_path(model, &row);
  const int index = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return index;
}

// The keyboard's cursor goes with the selection, so that the arrow keys and
// Delete go on from it.
void ListBox::SetListIndex(int index) {
  GtkTreeView* view = impl_->view();
  if (rules::picked_entry(index, ListCount()) < 0) {
    gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(view));
    return;
  }
  GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
  gtk_tree_view_set_cursor(view, path, nullptr, FALSE);
  gtk_tree_path_free(path);
}

}  // namespace forms
