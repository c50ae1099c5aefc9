/*
 * Joins two XPM pictures into one icon.
 */
#include "clickloom/program_icon.hpp"

#include "clickloom/icons/clickloom_16.xpm"
#include "clickloom/icons/clickloom_32.xpm"

// The header's extern gives this const external linkage.
const forms::Icon kClickloomIcon{kClickloom32, kClickloom16};
