// A bare reader of the screen cast's cursor: the same portal session and
// PipeWire streams that Posiscope reads on GNOME and KDE, polled as often
// as Posiscope polls, with no window at all. Each change of the place is
// printed as "x y" (or "?"), so that a benchmark can set Posiscope's cost
// beside the stream's own. Runs until it is ended.
#include <glib.h>

#include <cstdio>
#include <optional>

#include "platform/gtk/portal/portal_screen_cast.hpp"

namespace {

constexpr guint kPollMs = 10;  // Posiscope's timer

struct Reader {
  std::unique_ptr<gtk_backend::ScreenCastCursor> cast;
  std::optional<gtk_backend::LayoutPoint> shown;
  bool shown_once = false;
};

gboolean poll(gpointer data) {
  auto& reader = *static_cast<Reader*>(data);
  const std::optional<gtk_backend::LayoutPoint> place = reader.cast->Position();
  const bool same = reader.shown_once && place.has_value() == reader.shown.has_value() &&
                    (!place || (place->x == reader.shown->x && place->y == reader.shown->y));
  if (!same) {
    if (place) {
      std::printf("%d %d\n", place->x, place->y);
    } else {
      std::printf("?\n");
    }
    std::fflush(stdout);
    reader.shown = place;
    reader.shown_once = true;
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  g_set_prgname("screen_cast_cursor_reader");
  Reader reader{gtk_backend::OpenScreenCastCursor(), std::nullopt, false};
  g_timeout_add(kPollMs, poll, &reader);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
}
