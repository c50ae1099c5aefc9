#include "platform/gtk/gtk_session.hpp"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gtk/deadline_source.hpp"
#include "platform/gtk/gtk_forms.hpp"
#include "platform/gtk/session/linux_session.hpp"

namespace gtk_backend {
namespace {

// GTK's theme makes buttons, entries and combo boxes at least 34 pixels
// high; a form's controls must have exactly their design size. The font is
// that of classic dialogs, about 8 points. Controls change their look at
// once, as classic ones do: the theme's fades would keep a window drawing
// for a fifth of a second after it is shown and focused. The drop-down's
// arrow is GTK's own picture, not the icon theme's, which is drawn from an
// SVG file and so would load an SVG library (7 MB) for one arrow.
constexpr const char* kFormStyle = R"css(
window.form, window.form * { font-family: "Liberation Sans", "Nimbus Sans", Arial, sans-serif; font-size: 8pt; transition: none; }
window.form button, window.form entry, window.form combobox box { min-height: 0; min-width: 0; }
window.form button { padding: 0 4px; }
window.form entry { padding: 0 3px; }
window.form combobox button { padding: 0 2px; }
window.form combobox arrow { min-height: 0; min-width: 12px; -gtk-icon-source: -gtk-recolor(url("resource:///org/gtk/libgtk/icons/16x16/status/pan-down-symbolic.symbolic.png")); }
window.form frame > border { border-radius: 0; }
window.form treeview.view { padding: 0 2px; min-height: 0; }
)css";

void load_form_style() {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kFormStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// The programs keep no settings: the file chooser's own (its size, its
// sort order) live in memory for the session.
void keep_no_settings() { g_setenv("GSETTINGS_BACKEND", "memory", TRUE); }

}  // namespace

void start_reading_fonts() {
  // The default font map begins fontconfig's initialization in the
  // background; GTK's widgets find the same map, ready or nearly so.
  pango_cairo_font_map_get_default();
}

bool open_desktop(int* argc, char*** argv) {
  gdk_set_allowed_backends("x11");
  keep_no_settings();
  if (!gtk_init_check(argc, argv)) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "%s: cannot open the X display%s%s%s. Start it on an X desktop (on a Wayland "
                 "desktop, through XWayland).\n",
                 g_get_prgname() != nullptr ? g_get_prgname() : (*argv)[0],
                 display != nullptr ? " \"" : " (DISPLAY is not set)", display ? display : "",
                 display != nullptr ? "\"" : "");
    return false;
  }
  if (!attach_deadline_source()) {
    std::fprintf(stderr, "%s: the system gives no timer to wait with.\n",
                 g_get_prgname() != nullptr ? g_get_prgname() : (*argv)[0]);
    return false;
  }
  load_form_style();
  open_session();
  gdk_event_handler_set(handle_event, nullptr, nullptr);
  note_starting_pointer();
  return true;
}

}  // namespace gtk_backend
