// A form's key-down handler: the function keys pressed while the form is
// active reach it before the focused widget, as the window's own signal
// runs before GTK hands the key on to the focus.
#include "platform/gtk/gtk_forms.hpp"

namespace gtk_backend {

gboolean on_form_key_press(GtkWidget*, GdkEventKey* key, gpointer form) {
  if (key->keyval < GDK_KEY_F1 || key->keyval > GDK_KEY_F12) return FALSE;
  const int key_code = forms::kKeyF1 + static_cast<int>(key->keyval - GDK_KEY_F1);
  const bool shift = (key->state & GDK_SHIFT_MASK) != 0;
  return static_cast<forms::Form*>(form)->KeyDown(key_code, shift) ? TRUE : FALSE;
}

}  // namespace gtk_backend
