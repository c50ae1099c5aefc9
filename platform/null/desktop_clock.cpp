// The headless clock: the virtual time of day, which a test may make jump
// just after a reading.
#include <cmath>
#include <utility>

#include "platform/desktop.hpp"
#include "platform/null/null_state.hpp"

namespace desktop {

double SecondsSinceMidnight() {
  auto& s = null_backend::state();
  const double reading = std::fmod(s.now, 86400.0);
  s.now += std::exchange(s.step_after_next_reading, 0.0);
  return reading;
}

}  // namespace desktop
