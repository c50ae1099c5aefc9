// A transparent surface on every output, above every window, that takes the
// pointer (shown as a cross-hair) and, when asked, the keyboard: clicks go
// to it, not to the programs below. Picking a point and recording clicks
// on a Wayland desktop stand on it; it needs the layer shell.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace gtk_backend {

struct OverlayClick {
  int button = 1;  // 1 the left button, 3 the right one
  // Where it was pressed, in the program's coordinates (the layout's).
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct OverlayHandlers {
  std::function<void(const OverlayClick&)> on_press;
  // The release of a press, with the press's point.
  std::function<void(const OverlayClick&)> on_release;
  // Set: the overlay takes the keyboard, and Esc (by the keyboard map) runs it.
  std::function<void()> on_escape;
  // The compositor took the overlay away (or the connection is gone).
  std::function<void()> on_closed;
};

class PointerOverlay {
 public:
  // The compositor offers what an overlay needs.
  static bool Offered();
  // Shown on every output once the call returns; nothing when it cannot be
  // (not offered, or the compositor refused). One at a time.
  static std::unique_ptr<PointerOverlay> Open(OverlayHandlers handlers);
  ~PointerOverlay();
  PointerOverlay(const PointerOverlay&) = delete;
  PointerOverlay& operator=(const PointerOverlay&) = delete;

  // Takes no clicks while `during` runs: what it sends then through a click
  // path reaches the windows below.
  void LetThrough(const std::function<void()>& during);

  struct State;

 private:
  explicit PointerOverlay(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace gtk_backend
