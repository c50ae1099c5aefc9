// Text written for an 80-column console, laid out again for a dialog box,
// whose proportional font and own line breaks would scatter its columns.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// Lines wrapped at the console's width join into one line (a line goes on
// when it ends in neither "." nor ":"), an indented "TERM   description"
// row, with the description's indented lines, becomes "TERM – description",
// other indented lines lose their indent, and empty lines stay.
std::string BoxText(std::string_view console_text);

}  // namespace forms
