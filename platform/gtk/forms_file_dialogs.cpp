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

// Shows the dialog; on OK gives the picked path in file_name.
bool choose_file(Form& owner, GtkFileChooserAction action, const std::string& filter,
                 std::string& file_name) {
  const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  GtkWindow* parent = owner.Loaded() ? GTK_WINDOW(owner.hWnd()) : nullptr;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      saving ? "Save As" : "Open", parent, action, "_Cancel", GTK_RESPONSE_CANCEL,
      saving ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // The chooser takes a size of its own as it maps, which fills a small
  // screen; centred again after each resize, it stays on the screen.
  g_signal_connect(dialog, "map", G_CALLBACK(fit_small_screens), nullptr);
  for (const FileFilter& each : ParseFilter(filter)) {
    gtk_file_chooser_add_filter(chooser, file_filter_of(each));
  }
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, saving);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);

  bool picked = false;
  if (gtk_backend::run_modal(dialog, GTK_WIN_POS_CENTER_ALWAYS) == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
      file_name = path;
      g_free(path);
      picked = true;
    }
  }
  gtk_widget_destroy(dialog);
  return picked;
}

}  // namespace

bool CommonDialog::ShowOpen() {
  return choose_file(*owner_, GTK_FILE_CHOOSER_ACTION_OPEN, Filter, FileName);
}

bool CommonDialog::ShowSave() {
  return choose_file(*owner_, GTK_FILE_CHOOSER_ACTION_SAVE, Filter, FileName);
}

}  // namespace forms
