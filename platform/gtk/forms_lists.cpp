// The pick-only drop-down (a GtkComboBoxText) and the list box (an entries
// view over the program's entries, in a scrolled window).
#include "platform/common/form_rules.hpp"
#include "platform/gtk/entries_view.hpp"
#include "platform/gtk/gtk_forms.hpp"

namespace forms {
namespace {

// With no parent row given, GTK counts the top-level rows, which in a flat list are all the rows.
int count_of(GtkTreeModel* model) { return gtk_tree_model_iter_n_children(model, nullptr); }

// The text of row `index` of a one-column model; empty outside its rows.
std::string row_text(GtkTreeModel* model, int index) {
  GtkTreeIter row;
  // The index is tested before GTK sees it, so -1, the index while nothing is picked, gives an
  // empty text.
  if (index < 0 || !gtk_tree_model_iter_nth_child(model, &row, nullptr, index)) return {};
  gchar* text = nullptr;
  // The model hands out a new copy of the string, freed below once `result` holds its own; -1 ends
  // the column list.
  gtk_tree_model_get(model, &row, 0, &text, -1);
  // A row whose text was never set gives null, which a std::string can't be built from.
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
  // The list is ours to free, but the renderers in it still belong to the combo.
  GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
  for (GList* cell = cells; cell != nullptr; cell = cell->next) {
    cut_long_entries(GTK_CELL_RENDERER(cell->data));
  }
  g_list_free(cells);
  return combo;
}

GtkWidget* new_list_view(const std::vector<std::string>& entries) {
  GtkWidget* view = gtk_backend::new_entries_view(entries);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  // No sideways scrolling; the vertical bar shows only when the rows outgrow the height.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  // The view is GtkScrollable, so it goes in without a viewport between and stays the direct child
  // that view() fetches.
  gtk_container_add(GTK_CONTAINER(scroller), view);
  // place() shows only the scroller, so its child has to be shown here.
  gtk_widget_show(view);
  return scroller;
}

// Returning FALSE lets the arrow, page, Home and End keys go on to the view, which moves its
// selection by them; Delete stops here.
gboolean on_key_press(GtkWidget*, GdkEventKey* key, gpointer list) {
  if (key->keyval != GDK_KEY_Delete && key->keyval != GDK_KEY_KP_Delete) return FALSE;
  static_cast<ListBox*>(list)->KeyDown(kKeyDelete);
  return TRUE;
}

}  // namespace

ListBox::Impl::Impl(GtkWidget* scrolled_view) : scroller(scrolled_view) {}

GtkWidget* ListBox::Impl::view() const { return gtk_bin_get_child(GTK_BIN(scroller.get())); }

// The parameter is moved into Control first, so the body reads this->design() instead.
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

// With nothing picked the index is -1, and row_text turns that into an empty string.
std::string DropDownList::Text() const { return List(ListIndex()); }

// The view keeps reading `entries` as it draws, so the vector must outlive this control.
ListBox::ListBox(Container& parent, Design design, const std::vector<std::string>& entries,
                 std::function<void(int)> on_key_down)
    : Control(parent, std::move(design)),
      on_key_down_(std::move(on_key_down)),
      impl_(std::make_unique<Impl>(new_list_view(entries))) {
  gtk_backend::place(parent, this->design(), impl_->scroller.get());
  g_signal_connect(impl_->view(), "key-press-event", G_CALLBACK(on_key_press), this);
}
ListBox::~ListBox() = default;

void ListBox::ShowAppended() { gtk_backend::entries_appended(impl_->view()); }

// A selection below the removed row moves up with its entry: with 5 selected, removing 2 leaves 4
// selected.
void ListBox::ShowRemoved(int index) { gtk_backend::entry_removed(impl_->view(), index); }

void ListBox::ShowAll() { gtk_backend::entries_replaced(impl_->view()); }

// This is the count the view was last told of, so it trails the entries until one of the Show
// calls.
int ListBox::ListCount() const { return gtk_backend::shown_count(impl_->view()); }

int ListBox::ListIndex() const { return gtk_backend::selected_entry(impl_->view()); }

void ListBox::SetListIndex(int index) { gtk_backend::select_entry(impl_->view(), index); }

}  // namespace forms
