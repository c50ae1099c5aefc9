// Clicks through libei: the absolute pointer device that the desktop's
// EIS server gives on a connection the remote-desktop portal handed over
// (ConnectToEIS), placed by the device's regions; no screen cast needed.
#pragma once

#include <memory>

#include "platform/gtk/session/pointer_path.hpp"

namespace gtk_backend {

// Whether this system has libei, so that the portal's session may hand
// its clicks to it.
bool EmulatedInputAvailable();

// The path over an EIS connection (`fd`, which it takes and closes). Its
// Prepare answers Pending until the desktop has given a device that moves
// in absolute coordinates and presses buttons, and lets the program
// emulate input on it. Once ready, a disconnect, the device removed, or
// the device paused when an event is due breaks it (`on_break`, then
// Ended); before, each is a failure.
std::unique_ptr<PointerPath> OpenEmulatedInput(int fd);

}  // namespace gtk_backend
