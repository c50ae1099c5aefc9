// GTK's file chooser adds every file picked to the desktop's recently used
// files, and turning that off with gtk-recent-files-enabled empties the
// user's whole list at the next pick. So the list is left on, and a file
// that the program's dialogs put on it is taken off again.
#include <set>
#include <string>

#include "platform/gtk/gtk_forms.hpp"

namespace gtk_backend {
namespace {

// Files that the dialogs picked and that were not on the list before.
std::set<std::string>& picked_files() {
  static std::set<std::string> uris;
  return uris;
}

// The chooser adds its pick a moment after the dialog has gone, once it
// knows the file's type: each change of the list is looked at.
void take_off_picked_files(GtkRecentManager* manager, gpointer) {
  for (const std::string& uri : picked_files()) {
    if (gtk_recent_manager_has_item(manager, uri.c_str())) {
      gtk_recent_manager_remove_item(manager, uri.c_str(), nullptr);
    }
  }
}

GtkRecentManager* watched_manager() {
  GtkRecentManager* manager = gtk_recent_manager_get_default();
  static const bool watched =
      g_signal_connect(manager, "changed", G_CALLBACK(take_off_picked_files), nullptr) != 0;
  (void)watched;
  return manager;
}

}  // namespace

RecentFiles RecentFiles::before_dialog() {
  RecentFiles before;
  GList* items = gtk_recent_manager_get_items(watched_manager());
  for (GList* item = items; item != nullptr; item = item->next) {
    auto* info = static_cast<GtkRecentInfo*>(item->data);
    before.uris_.insert(gtk_recent_info_get_uri(info));
    gtk_recent_info_unref(info);
  }
  g_list_free(items);
  return before;
}

void RecentFiles::forget_if_new(const std::string& path) const {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri == nullptr) return;
  if (!uris_.contains(uri)) picked_files().insert(uri);
  g_free(uri);
  take_off_picked_files(watched_manager(), nullptr);
}

}  // namespace gtk_backend
