// What the portal tests share: one private session bus for the whole run
// (GIO keeps the first session bus it connects to for the process's life),
// on which the test's own portal owns the portal's name, and the main loop
// run until the client has answered.
#pragma once

#include <functional>
#include <string>

#include "platform/gtk/session/pointer_path.hpp"

namespace tests {

// The private bus's address, once the run's environment has set it up.
const std::string& private_bus_address();

// Runs the main loop until `done`, or five seconds; false on the timeout.
bool pump_until(const std::function<bool()>& done);

// A round trip to the bus: the match rules the client asked for before it
// are in place once the bus answers, so no signal sent after is missed.
void settle_with_the_bus();

// The path's answer once it no longer says Pending (or five seconds).
gtk_backend::PointerPath::Readiness prepared(gtk_backend::PointerPath& path);

}  // namespace tests
