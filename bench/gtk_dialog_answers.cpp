/*
 * Answers dialogs from timers that tick every millisecond in the main loop, so an answer must be
 * asked for before the call that opens the dialog and blocks in it. Each tick looks for a visible
 * dialog and keeps the timer alive until it can act. The answer then goes out either as a dialog
 * response or as real input through XTest, and the times of sending and answering land in
 * file-wide variables that the Last... functions read, which hold the latest answer only.
 */
#include "bench/gtk_dialog_answers.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <filesystem>

#include "bench/dialog_answers.hpp"
#include "bench/figures.hpp"

namespace bench {
namespace {

double last_user_action = 0;
double last_confirmed = 0;
double last_answer = 0;
double last_answer_cpu = 0;

struct Pending {
  std::string answer;
  bool file = false;
  bool by_return = false;  // the user's Return, not the dialog's own response
  bool path_set = false;
  // Zero until a tick first finds the dialog with the keyboard, then the start of the 50 ms wait.
  double focused_at = 0;
};

// With several dialogs visible, the last in GTK's list wins. Freeing the list frees its links, not
// the windows.
GtkDialog* shown_dialog() {
  GtkDialog* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* each = windows; each != nullptr; each = each->next) {
    if (GTK_IS_DIALOG(each->data) && gtk_widget_get_visible(GTK_WIDGET(each->data))) {
      found = GTK_DIALOG(each->data);
    }
  }
  g_list_free(windows);
  return found;
}

// Walks the whole tree, internal children included, and a later entry overwrites an earlier one.
// The caller's pointer must start as null, since it stays untouched when there is no entry.
void find_entry(GtkWidget* widget, gpointer found) {
  if (GTK_IS_ENTRY(widget)) *static_cast<GtkWidget**>(found) = widget;
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), find_entry, found);
}

void note_answer(GtkDialog*, gint, gpointer) {
  last_answer = MonotonicSeconds();
  last_answer_cpu = ProcessCpuSeconds();
}

// A file chooser first checks the picked name on its own, and holds the
// response back until then: the answer counts once the response goes out.
void respond(GtkDialog* dialog, int response) {
  last_confirmed = MonotonicSeconds();
  // Connected to run after the ordinary handlers: an emission that one of them stops never reaches
  // note_answer.
  g_signal_connect_after(dialog, "response", G_CALLBACK(note_answer), nullptr);
  gtk_dialog_response(dialog, response);
}

void send_user_answer(GtkDialog* dialog, UserAnswer how);

// A file chooser takes its new name over some turns of the main loop: it is
// confirmed once it reports the path back.
bool answer_file(GtkDialog* dialog, Pending& pending) {
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  const std::filesystem::path path(pending.answer);
  if (!pending.path_set) {
    pending.path_set = true;
    // A file to save may not exist yet, so its folder and name are set apart; a file to open is
    // selected by its whole path.
    if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
      gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
      gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
    } else {
      gtk_file_chooser_set_filename(chooser, path.c_str());
    }
    return false;
  }
  gchar* picked = gtk_file_chooser_get_filename(chooser);
  // Compared as text, so the path must be absolute and spelled as GTK reports it: "/tmp/a/../b"
  // would not match "/tmp/b", and the timer would go on polling.
  const bool ready = picked != nullptr && pending.answer == picked;
  g_free(picked);
  if (!ready) return false;
  if (!pending.by_return) {
    respond(dialog, GTK_RESPONSE_ACCEPT);
    return true;
  }
  // Key events go to whichever window has the keyboard, so Return waits for this dialog to have
  // it. With focus first seen at 10.000 s, the key goes out on the first tick from 10.050 s on.
  if (!gtk_window_has_toplevel_focus(GTK_WINDOW(dialog))) return false;
  if (pending.focused_at == 0) pending.focused_at = MonotonicSeconds();
  if (MonotonicSeconds() - pending.focused_at < 0.05) return false;
  g_signal_connect_after(dialog, "response", G_CALLBACK(note_answer), nullptr);
  send_user_answer(dialog, UserAnswer::EnterKey);
  return true;
}

gboolean try_answer(gpointer data) {
  auto& pending = *static_cast<Pending*>(data);
  GtkDialog* dialog = shown_dialog();
  if (dialog == nullptr) return G_SOURCE_CONTINUE;
  if (pending.file) {
    if (!GTK_IS_FILE_CHOOSER(dialog) || !answer_file(dialog, pending)) return G_SOURCE_CONTINUE;
  } else {
    GtkWidget* entry = nullptr;
    find_entry(GTK_WIDGET(dialog), &entry);
    if (entry == nullptr) return G_SOURCE_CONTINUE;
    gtk_entry_set_text(GTK_ENTRY(entry), pending.answer.c_str());
    respond(dialog, GTK_RESPONSE_OK);
  }
  return G_SOURCE_REMOVE;
}

struct UserPending {
  std::string answer;
  UserAnswer how;
  double focused_at = 0;
};

// The user's real input, through XTest, as the keyboard and the mouse send it.
void send_user_answer(GtkDialog* dialog, UserAnswer how) {
  Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  // May be null when no button carries GTK_RESPONSE_OK. The EnterKey path never uses it, which
  // lets answer_file send Return to a file chooser.
  GtkWidget* ok = gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_OK);
  if (how == UserAnswer::ClickOnOk) {
    int x = 0;
    int y = 0;
    // The dialog's origin on the screen plus the button's centre within the dialog: (100, 200) and
    // (250, 120) put the pointer at (350, 320).
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(dialog)), &x, &y);
    int in_x = 0;
    int in_y = 0;
    gtk_widget_translate_coordinates(ok, GTK_WIDGET(dialog), gtk_widget_get_allocated_width(ok) / 2,
                                     gtk_widget_get_allocated_height(ok) / 2, &in_x, &in_y);
    XTestFakeMotionEvent(display, DefaultScreen(display), x + in_x, y + in_y, CurrentTime);
    // Waits until the server has handled the motion, so the pointer is on the button before the
    // press and its travel stays out of the time taken below.
    XSync(display, False);
  }
  last_user_action = MonotonicSeconds();
  if (how == UserAnswer::ActivationOfOk) {
    gtk_widget_activate(ok);
  } else if (how == UserAnswer::EnterKey) {
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
  } else {
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  }
  // Xlib only buffers the fake events; without the flush they could wait here until some later
  // request.
  XFlush(display);
}

// Waits for the box to be up with the keyboard for 50 ms, then answers.
gboolean try_answer_as_user(gpointer data) {
  auto& pending = *static_cast<UserPending*>(data);
  GtkDialog* dialog = shown_dialog();
  if (dialog == nullptr || !gtk_window_has_toplevel_focus(GTK_WINDOW(dialog))) {
    return G_SOURCE_CONTINUE;
  }
  // The zero also marks that the text is not in yet, so it is set once, on the first focused tick,
  // and the 50 ms count from there.
  if (pending.focused_at == 0) {
    pending.focused_at = MonotonicSeconds();
    GtkWidget* entry = nullptr;
    find_entry(GTK_WIDGET(dialog), &entry);
    gtk_entry_set_text(GTK_ENTRY(entry), pending.answer.c_str());
  }
  if (MonotonicSeconds() - pending.focused_at < 0.05) return G_SOURCE_CONTINUE;
  send_user_answer(dialog, pending.how);
  return G_SOURCE_REMOVE;
}

// The timer owns the request: GLib calls the deleter once try_answer returns G_SOURCE_REMOVE, so
// nothing else may keep or free it.
void answer_next(std::string answer, bool file, bool by_return = false) {
  auto* pending = new Pending{std::move(answer), file, by_return};
  g_timeout_add_full(G_PRIORITY_DEFAULT, 1, try_answer, pending,
                     [](gpointer data) { delete static_cast<Pending*>(data); });
}

}  // namespace

void AnswerNextInputBox(std::string text) { answer_next(std::move(text), false); }
void AnswerNextInputBoxAsUser(std::string text, UserAnswer how) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, 1, try_answer_as_user,
                     new UserPending{std::move(text), how},
                     [](gpointer data) { delete static_cast<UserPending*>(data); });
}
double LastUserActionTime() { return last_user_action; }
void AnswerNextFileDialog(std::string path) { answer_next(std::move(path), true); }
void AnswerNextFileDialogWithReturn(std::string path) { answer_next(std::move(path), true, true); }
double LastReturnTime() { return last_user_action; }
double LastAnswerTime() { return last_answer; }
// Counts from respond, the one place that sets last_confirmed, so it fits only answers given
// through that function.
double LastAnswerCheckSeconds() { return last_answer - last_confirmed; }
double LastAnswerCpu() { return last_answer_cpu; }

}  // namespace bench
