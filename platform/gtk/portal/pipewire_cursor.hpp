// The pointer's place, read from the cursor metadata of a screen cast's
// PipeWire streams: each stream is one output, and the compositor puts the
// pointer's place on the output into every buffer it sends. The frames
// themselves are never read; the streams ask for the smallest buffers the
// compositor gives, and the compositor sends one only when something moved.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/portal/portal_chain.hpp"
#include "platform/gtk/session/screen_areas.hpp"

namespace gtk_backend {

class PipeWireCursor {
 public:
  virtual ~PipeWireCursor() = default;
  // Where the last metadata put the pointer, in the layout's logical
  // pixels; nothing until the first comes, or while the pointer is on no
  // stream's output.
  virtual std::optional<LayoutPoint> Position() const = 0;
  // After a stream failed: why, for standard error; empty while all is well.
  virtual std::string why_not() const = 0;
};

// Connects to the PipeWire remote `fd` (the portal's OpenPipeWireRemote,
// taken over) and reads the cursor of each stream, in the GLib main loop.
// Nothing, and `why_not` said, when PipeWire cannot be reached.
std::unique_ptr<PipeWireCursor> OpenPipeWireCursor(int fd, const std::vector<PortalStream>& streams,
                                                   std::string& why_not);

}  // namespace gtk_backend
