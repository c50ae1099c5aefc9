// The stop key through the desktop portal's GlobalShortcuts interface (KDE
// Plasma 5.27 on, GNOME 48 on): a shortcut that prefers Escape, bound in a
// session of its own for one playback and closed when the key is given
// back. The desktop keeps the binding per application id, so that a
// consent given once serves the next playbacks.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace gtk_backend {

// Whether the session bus has a desktop portal that offers GlobalShortcuts,
// asked of the bus without opening a session.
bool FindGlobalShortcutsPortal();

class PortalStopKey {
 public:
  enum class State { Binding, Bound, Failed };

  virtual ~PortalStopKey() = default;
  // Binding until the desktop answers; the handler may change meanwhile.
  virtual State Bind(std::function<void()> on_press) = 0;
  virtual const std::string& why_not() const = 0;
};

// Asks the portal for the shortcut at once, one request after another on
// the GLib main loop; nothing waits for its answers.
std::unique_ptr<PortalStopKey> OpenPortalStopKey();

}  // namespace gtk_backend
