// The main program's picture: a two-button mouse with its cable.
#pragma once

#include "platform/forms.hpp"

extern const forms::Icon kClickloomIcon;
