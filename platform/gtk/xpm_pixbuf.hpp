// The programs' pixel art as GDK pictures, read by the program's own XPM
// reader: gdk-pixbuf's XPM loader is a module of its own, whose loading
// (with its list of loaders) would cost every start.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace gtk_backend {

// A new picture (the caller's reference) of XPM rows.
GdkPixbuf* pixbuf_of_xpm(const char* const* rows);

}  // namespace gtk_backend
