// The viewer's one procedure: a window's standing in the always-on-top band.
#pragma once

#include <cstdint>

#include "platform/forms.hpp"

namespace ViewerModule {

// -1 puts the window into the always-on-top band, 0 takes it out; any other
// flag does nothing. The window keeps its position and size.
void SetTopmost(forms::Form& window, std::int16_t topmost);

}  // namespace ViewerModule
