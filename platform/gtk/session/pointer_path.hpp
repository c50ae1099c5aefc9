// How clicks reach the desktop on Linux: one path per kind of session (XTest
// on X11; on Wayland the compositor's virtual pointer or the remote-desktop
// portal), chosen once when the program starts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/desktop.hpp"

namespace gtk_backend {

class PointerPath {
 public:
  // Failed: no clicks this way for the program's life. Refused: the user
  // refused the desktop's consent, and Ended: the desktop took back a path
  // that was ready; after either, a new path asks the desktop again.
  enum class Readiness { Ready, Pending, Failed, Refused, Ended };

  virtual ~PointerPath() = default;
  // Gets the path ready for clicks: a path that must first ask the desktop
  // (the portal's consent) starts asking on the first call, answers Pending
  // until the desktop has answered, and never waits itself: the answer
  // arrives through the event pump.
  virtual Readiness Prepare() { return Readiness::Ready; }
  // After Failed or Refused: what went wrong, for the user.
  virtual std::string why_not() const { return {}; }
  // Puts the pointer on a point in screen coordinates (origin at the top
  // left of the primary output, as the program's coordinates count).
  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  // Presses (true) or releases (false) a button where the pointer is:
  // 1 the left button, 3 the right one.
  virtual void Button(int button, bool pressed) = 0;

  // Told at once when a ready path breaks (then Ended), inside a call or in
  // the event pump; set by the session.
  std::function<void(const desktop::ClickPathBreak&)> on_break;
};

}  // namespace gtk_backend
