// Where this system's user finds the program's help, for the About box.
#pragma once

struct HelpPlace {
  const char* first_line;
  const char* second_line;
};
HelpPlace WhereHelpIs();
