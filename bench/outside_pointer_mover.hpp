// The pointer moved by another process, as a user's hand moves it from
// outside the program: bench_pointer_mover, from beside this program, moves
// it a pixel a millisecond along a line at height `y` until it is dropped.
// Under Wine it is a Windows program of the same Wine server, whose input
// raises the low-level hooks as a device's does.
#pragma once

#include <cstdint>

namespace bench {

class OutsidePointerMover {
 public:
  explicit OutsidePointerMover(int y);
  ~OutsidePointerMover();
  OutsidePointerMover(const OutsidePointerMover&) = delete;
  OutsidePointerMover& operator=(const OutsidePointerMover&) = delete;

  // False when the mover could not be started.
  bool moving() const { return process_ != 0; }

 private:
  std::intptr_t process_ = 0;  // the mover's process handle (Windows) or id
};

}  // namespace bench
