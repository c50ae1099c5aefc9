// The release puts README.txt beside the program files.
#include "clickloom/help_place.hpp"

HelpPlace WhereHelpIs() { return {"Help: README.txt, in", "the program's folder"}; }
