// The entries model: a GObject implementing GtkTreeModel, each row's iter
// its index. Rows are counted by the model itself (`count`), which follows
// the entries only when told, so a view never meets a row it was not told of.
#include "platform/gtk/entries_model.hpp"

#include "platform/common/form_rules.hpp"

namespace gtk_backend {
namespace {

// Serves a list of strings to GTK as a flat tree model without copying them. An iter carries
// nothing but a row number, so moving through the rows is arithmetic on that number, checked
// against `count`, and the text is fetched from the entries only when a value is asked for. The
// caller changes its entries first and then calls the matching notice function, which brings
// `count` in line; until then the model keeps answering with the old number of rows.
struct EntriesModel {
  GObject parent;
  // Borrowed, not owned: the vector must stay at this address for as long as the model is used.
  const std::vector<std::string>* entries;
  int count;
  int stamp;  // changed whenever iters handed out before stop being valid
};

struct EntriesModelClass {
  GObjectClass parent_class;
};

GType entries_model_get_type();
// Declared ahead because the type definition below names it before its body appears.
void entries_model_tree_model_init(GtkTreeModelIface* iface);

G_DEFINE_TYPE_WITH_CODE(EntriesModel, entries_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, entries_model_tree_model_init))

// Unchecked: the view asks for each of its rows, and only this file hands
// out entries models.
EntriesModel* entries_model(GtkTreeModel* model) { return reinterpret_cast<EntriesModel*>(model); }

void entries_model_class_init(EntriesModelClass*) {}
void entries_model_init(EntriesModel* model) {
  model->entries = nullptr;
  model->count = 0;
  model->stamp = 1;
}

int row_of(const GtkTreeIter* iter) { return GPOINTER_TO_INT(iter->user_data); }

// Every iter handed out is filled here, so the range check lives in one place. With a count of 5,
// stepping on from row 4 asks for row 5 and is refused, as is row -1 when stepping back from row
// 0.
gboolean set_row(EntriesModel* model, GtkTreeIter* iter, int row) {
  if (row < 0 || row >= model->count) {
    // The model's stamp starts at 1, so 0 marks an iter that names no row.
    iter->stamp = 0;
    return FALSE;
  }
  iter->stamp = model->stamp;
  iter->user_data = GINT_TO_POINTER(row);
  return TRUE;
}

GtkTreeModelFlags get_flags(GtkTreeModel*) {
  return static_cast<GtkTreeModelFlags>(GTK_TREE_MODEL_LIST_ONLY | GTK_TREE_MODEL_ITERS_PERSIST);
}
gint get_n_columns(GtkTreeModel*) { return 1; }
GType get_column_type(GtkTreeModel*, gint) { return G_TYPE_STRING; }

gboolean get_iter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path) {
  // Rows have no children: path "2" names a row, "2:0" does not.
  if (gtk_tree_path_get_depth(path) != 1) return FALSE;
  return set_row(entries_model(model), iter, gtk_tree_path_get_indices(path)[0]);
}

GtkTreePath* get_path(GtkTreeModel*, GtkTreeIter* iter) {
  return gtk_tree_path_new_from_indices(row_of(iter), -1);
}

// What the row shows: its entry, cut at the characters a list box shows.
void get_value(GtkTreeModel* model, GtkTreeIter* iter, gint, GValue* value) {
  const EntriesModel* self = entries_model(model);
  const auto row = static_cast<std::size_t>(row_of(iter));
  g_value_init(value, G_TYPE_STRING);
  // `count` may run ahead of the entries between a change and its notice; the value then stays a
  // string holding null instead of reading past the end.
  if (row >= self->entries->size()) return;
  const std::string_view shown = forms::rules::shown_text((*self->entries)[row]);
  // A string_view need not end in a zero byte, hence the copy by length; the value takes ownership
  // of it.
  g_value_take_string(value, g_strndup(shown.data(), shown.size()));
}

gboolean iter_next(GtkTreeModel* model, GtkTreeIter* iter) {
  return set_row(entries_model(model), iter, row_of(iter) + 1);
}
gboolean iter_previous(GtkTreeModel* model, GtkTreeIter* iter) {
  return set_row(entries_model(model), iter, row_of(iter) - 1);
}
gboolean iter_nth_child(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n) {
  if (parent != nullptr) return FALSE;
  return set_row(entries_model(model), iter, n);
}
gboolean iter_children(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent) {
  return iter_nth_child(model, iter, parent, 0);
}
gboolean iter_has_child(GtkTreeModel*, GtkTreeIter*) { return FALSE; }
gint iter_n_children(GtkTreeModel* model, GtkTreeIter* iter) {
  // A null iter stands for the top level, whose children are the rows.
  return iter == nullptr ? entries_model(model)->count : 0;
}
gboolean iter_parent(GtkTreeModel*, GtkTreeIter*, GtkTreeIter*) { return FALSE; }

void entries_model_tree_model_init(GtkTreeModelIface* iface) {
  iface->get_flags = get_flags;
  iface->get_n_columns = get_n_columns;
  iface->get_column_type = get_column_type;
  iface->get_iter = get_iter;
  iface->get_path = get_path;
  iface->get_value = get_value;
  iface->iter_next = iter_next;
  iface->iter_previous = iter_previous;
  iface->iter_children = iter_children;
  iface->iter_has_child = iter_has_child;
  iface->iter_n_children = iter_n_children;
  iface->iter_nth_child = iter_nth_child;
  iface->iter_parent = iter_parent;
}

}  // namespace

GtkTreeModel* new_entries_model(const std::vector<std::string>& entries) {
  auto* model = static_cast<EntriesModel*>(g_object_new(entries_model_get_type(), nullptr));
  model->entries = &entries;
  return GTK_TREE_MODEL(model);
}

int shown_count(GtkTreeModel* model) { return entries_model(model)->count; }

void entries_appended(GtkTreeModel* model) {
  EntriesModel* self = entries_model(model);
  GtkTreeIter iter;
  // Counted before the signal, so that handlers asking back already find the new row: from 3 to 4,
  // row 3 is announced.
  ++self->count;
  set_row(self, &iter, self->count - 1);
  GtkTreePath* path = gtk_tree_path_new_from_indices(self->count - 1, -1);
  gtk_tree_model_row_inserted(model, path, &iter);
  gtk_tree_path_free(path);
}

void entry_removed(GtkTreeModel* model, int index) {
  EntriesModel* self = entries_model(model);
  if (index < 0 || index >= self->count) return;
  // Lowered before the signal, since GTK expects the row to be gone when it is told of the
  // deletion.
  --self->count;
  GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
  gtk_tree_model_row_deleted(model, path);
  gtk_tree_path_free(path);
}

void entries_replaced(GtkTreeModel* model) {
  EntriesModel* self = entries_model(model);
  self->count = static_cast<int>(self->entries->size());
  // No row signals go out here; the new stamp sets later iters apart from those of the old
  // entries.
  ++self->stamp;
}

}  // namespace gtk_backend
