// The Linux package installs the manual page and, with its documentation,
// the README.
#include "clickloom/help_place.hpp"

HelpPlace WhereHelpIs() { return {"Help: man clickloom, and", "/usr/share/doc/clickloom"}; }
