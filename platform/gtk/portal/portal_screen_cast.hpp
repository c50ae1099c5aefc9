// The pointer's place on a desktop that shows it to no X11 client (GNOME,
// KDE): a screen cast of every monitor through the desktop portal, asked
// for with the cursor as metadata, read over PipeWire.
#pragma once

#include <memory>
#include <optional>

#include "platform/gtk/portal/pipewire_cursor.hpp"

namespace gtk_backend {

class ScreenCastCursor {
 public:
  virtual ~ScreenCastCursor() = default;
  // Where the pointer is, in the layout's logical pixels; nothing while the
  // portal asks, after a refusal, and until the first metadata comes.
  virtual std::optional<LayoutPoint> Position() = 0;
};

// Starts asking at once, on the GLib main loop, and returns without
// waiting. The consent, where the desktop asks for one, is remembered by
// the portal's restore token, kept as the remote-desktop one is.
std::unique_ptr<ScreenCastCursor> OpenScreenCastCursor();

}  // namespace gtk_backend
