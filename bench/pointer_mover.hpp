// Moves the pointer one pixel a millisecond along a line at height `y`
// (x from 100 to 899, over and over), as a user's hand would, on a thread of its own until it is
// dropped. `move_to` is the desktop's way of putting the pointer at (x, y), called on that thread.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace bench {

class PointerMover {
 public:
  explicit PointerMover(std::function<void(int x, int y)> move_to, int y = 100);
  ~PointerMover();
  PointerMover(const PointerMover&) = delete;
  PointerMover& operator=(const PointerMover&) = delete;

 private:
  std::function<void(int x, int y)> move_to_;
  int y_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace bench
