// The Open and Save As dialogs as GtkFileChooserDialogs.
#include "platform/gtk/gtk_forms.hpp"

namespace forms {
namespace {

GtkFileFilter* file_filter_of(const FileFilter& filter) {
  GtkFileFilter* gtk_filter = gtk_file_filter_new();
  gtk_file_filter_set_name(gtk_filter, filter.label.c_str());
  for (const std::string& pattern : filter.patterns) {
    // "*.*" means every file; as a GTK pattern it would hide names without a dot.
    gtk_file_filter_add_pattern(gtk_filter, pattern == "*.*" ? "*" : pattern.c_str());
  }
  return gtk_filter;
}

void fit_small_screens(GtkWidget* dialog) { gtk_window_resize(GTK_WINDOW(dialog), 640, 440); }

// Both dialogs start in the folder of the last file picked, the home folder
// the first time (or when that folder has gone); Save As offers the last
// name again, as the Windows dialogs do.
void start_at_last_file(GtkFileChooser* chooser, const std::string& file_name, bool saving) {
  gchar* path = g_canonicalize_filename(file_name.c_str(), nullptr);
  gchar* folder = g_path_get_dirname(path);
  if (file_name.empty() || !gtk_file_chooser_set_current_folder(chooser, folder)) {
    gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
  }
  if (saving && !file_name.empty()) {
    gchar* name = g_path_get_basename(path);
    gtk_file_chooser_set_current_name(chooser, name);
    g_free(name);
  }
  g_free(folder);
  g_free(path);
}

// Shows the dialog; on OK gives the picked path in file_name.
bool choose_file(Form& owner, GtkFileChooserAction action, const std::string& filter,
                 std::string& file_name) {
  const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  GtkWindow* parent = owner.Loaded() ? GTK_WINDOW(owner.hWnd()) : nullptr;
  const gtk_backend::DialogGuard dialog(gtk_file_chooser_dialog_new(
      saving ? "Save As" : "Open", parent, action, "_Cancel", GTK_RESPONSE_CANCEL,
      saving ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  // The chooser takes a size of its own as it maps, which fills a small
  // screen; centred again after each resize, it stays on the screen.
  g_signal_connect(dialog.get(), "map", G_CALLBACK(fit_small_screens), nullptr);
  for (const FileFilter& each : ParseFilter(filter)) {
    gtk_file_chooser_add_filter(chooser, file_filter_of(each));
  }
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, saving);
  start_at_last_file(chooser, file_name, saving);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog.get()), GTK_RESPONSE_ACCEPT);

  const gtk_backend::RecentFiles recent = gtk_backend::RecentFiles::before_dialog();
  if (gtk_backend::run_modal(dialog.get(), GTK_WIN_POS_CENTER_ALWAYS) != GTK_RESPONSE_ACCEPT) {
    return false;
  }
  gchar* path = gtk_file_chooser_get_filename(chooser);
  if (path == nullptr) return false;
  file_name = path;
  g_free(path);
  recent.forget_if_new(file_name);
  return true;
}

}  // namespace

bool CommonDialog::ShowOpen() {
  return choose_file(*owner_, GTK_FILE_CHOOSER_ACTION_OPEN, Filter, FileName);
}

bool CommonDialog::ShowSave() {
  return choose_file(*owner_, GTK_FILE_CHOOSER_ACTION_SAVE, Filter, FileName);
}

}  // namespace forms
