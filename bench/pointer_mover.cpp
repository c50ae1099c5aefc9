/*
 * Moves the pointer about once a millisecond from a thread of its own, from construction until the
 * destructor has joined it.
 */
#include "bench/pointer_mover.hpp"

#include <chrono>
#include <utility>

namespace bench {

PointerMover::PointerMover(std::function<void(int x, int y)> move_to, int y)
    : move_to_(std::move(move_to)), y_(y), thread_([this] {
        for (int step = 0; !stop_; ++step) {
          // x sweeps 100 to 899 and starts over: step 799 gives 899, step 800 gives 100.
          move_to_(100 + step % 800, y_);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }) {}

PointerMover::~PointerMover() {
  stop_ = true;
  thread_.join();
}

}  // namespace bench
