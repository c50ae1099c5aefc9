// The message box and the input box as modal GTK dialogs.
#include <vector>

#include "platform/gtk/gtk_forms.hpp"

namespace forms {
namespace {

// Windows' numbers of the buttons, which are also the dialogs' responses.
enum Answer {
  kOk = 1,
  kCancel = 2,
  kAbort = 3,
  kRetry = 4,
  kIgnore = 5,
  kYes = 6,
  kNo = 7,
  kTryAgain = 10,
  kContinue = 11
};

struct Button {
  const char* label;
  Answer answer;
};

// The button set of a message box type, its low four bits.
std::vector<Button> buttons_of(int style) {
  switch (style & 0xF) {
    case 1:
      return {{"OK", kOk}, {"Cancel", kCancel}};
    case 2:
      return {{"_Abort", kAbort}, {"_Retry", kRetry}, {"_Ignore", kIgnore}};
    case 3:
      return {{"_Yes", kYes}, {"_No", kNo}, {"Cancel", kCancel}};
    case 4:
      return {{"_Yes", kYes}, {"_No", kNo}};
    case 5:
      return {{"_Retry", kRetry}, {"Cancel", kCancel}};
    case 6:
      return {{"Cancel", kCancel}, {"_Try Again", kTryAgain}, {"_Continue", kContinue}};
    default:
      return {{"OK", kOk}};
  }
}

// The icon of a message box type: 16 stop, 32 question, 48 exclamation,
// 64 information.
const char* icon_of(int style) {
  switch (style & 0x70) {
    case 16:
      return "dialog-error";
    case 32:
      return "dialog-question";
    case 48:
      return "dialog-warning";
    case 64:
      return "dialog-information";
    default:
      return nullptr;
  }
}

// Enter answers at once, with the button that has the focus or else the
// default one: GTK's keyboard activation of a button holds it down about
// 250 ms before it counts, where a click counts as the button comes up.
gboolean answer_enter_at_once(GtkWidget* dialog, GdkEventKey* key, gpointer) {
  if (key->keyval != GDK_KEY_Return && key->keyval != GDK_KEY_KP_Enter &&
      key->keyval != GDK_KEY_ISO_Enter) {
    return FALSE;
  }
  GtkWindow* window = GTK_WINDOW(dialog);
  int response = GTK_RESPONSE_NONE;
  for (GtkWidget* button : {gtk_window_get_focus(window), gtk_window_get_default_widget(window)}) {
    if (button != nullptr && response == GTK_RESPONSE_NONE) {
      response = gtk_dialog_get_response_for_widget(GTK_DIALOG(dialog), button);
    }
  }
  if (response == GTK_RESPONSE_NONE) return FALSE;
  gtk_dialog_response(GTK_DIALOG(dialog), response);
  return TRUE;
}

int run_answered_at_once(GtkWidget* dialog) {
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(answer_enter_at_once), nullptr);
  return gtk_backend::run_modal(dialog);
}

}  // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  const gtk_backend::DialogGuard dialog(
      gtk_message_dialog_new(gtk_backend::dialog_parent(), GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                             GTK_BUTTONS_NONE, "%s", prompt.c_str()));
  gtk_window_set_title(GTK_WINDOW(dialog.get()), title.c_str());
  const std::vector<Button> buttons = buttons_of(style);
  for (const Button& button : buttons) {
    gtk_dialog_add_button(GTK_DIALOG(dialog.get()), button.label, button.answer);
  }
  gtk_dialog_set_default_response(GTK_DIALOG(dialog.get()), buttons.front().answer);
  if (const char* icon = icon_of(style)) {
    GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog.get()), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_show(image);  // GTK 3.24 hides a message dialog's image otherwise
  }
  const int response = run_answered_at_once(dialog.get());
  if (response > 0) return response;
  // Closed by Escape or the window manager: Cancel where there is one.
  for (const Button& button : buttons) {
    if (button.answer == kCancel) return kCancel;
  }
  return buttons.front().answer;
}

std::string InputBox(const std::string& prompt, const std::string& title) {
  const gtk_backend::DialogGuard dialog(
      gtk_dialog_new_with_buttons(title.c_str(), gtk_backend::dialog_parent(), GTK_DIALOG_MODAL,
                                  "OK", GTK_RESPONSE_OK, "Cancel", GTK_RESPONSE_CANCEL, nullptr));
  // Enter in the text is OK.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog.get()), GTK_RESPONSE_OK);
  gtk_window_set_resizable(GTK_WINDOW(dialog.get()), FALSE);

  GtkWidget* text = gtk_label_new(prompt.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(text), 48);
  gtk_label_set_xalign(GTK_LABEL(text), 0);
  GtkWidget* entry = gtk_entry_new();
  g_object_set(entry, "truncate-multiline", TRUE, nullptr);  // one line, as the text boxes

  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog.get()));
  gtk_container_set_border_width(GTK_CONTAINER(content), 12);
  gtk_box_set_spacing(GTK_BOX(content), 12);
  gtk_box_pack_start(GTK_BOX(content), text, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 0);
  gtk_widget_show_all(content);
  gtk_widget_grab_focus(entry);

  // Escape and the close box give no OK: an empty answer, as Cancel.
  if (run_answered_at_once(dialog.get()) != GTK_RESPONSE_OK) return {};
  return gtk_entry_get_text(GTK_ENTRY(entry));
}

// Each open dialog answers as its Escape would; their modal loops end as
// the program's handlers return to them.
void CancelDialogs() {
  GList* windows = gtk_window_list_toplevels();
  for (GList* each = windows; each != nullptr; each = each->next) {
    GtkWindow* window = GTK_WINDOW(each->data);
    if (GTK_IS_DIALOG(window) && gtk_window_get_modal(window) &&
        gtk_widget_get_visible(GTK_WIDGET(window))) {
      gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
    }
  }
  g_list_free(windows);
}

}  // namespace forms

int gtk_backend::run_modal(GtkWidget* dialog, GtkWindowPosition position) {
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  const bool has_parent = gtk_window_get_transient_for(GTK_WINDOW(dialog)) != nullptr;
  gtk_window_set_position(GTK_WINDOW(dialog), has_parent ? position : GTK_WIN_POS_CENTER);
  gtk_backend::show_focused(GTK_WINDOW(dialog));
  return gtk_dialog_run(GTK_DIALOG(dialog));
}
