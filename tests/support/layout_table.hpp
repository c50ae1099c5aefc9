// The windows' layout tables, read from tests/support/layout.txt: the one
// copy that the program tests, the end-to-end suites and the screenshots use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tests {

// One row: a control within its container, or a form's client area on the
// screen (container "screen"), in twips.
struct LayoutRow {
  std::string window;
  std::string control;
  std::string container;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Every row of the table, in its order (a form's controls in tab order).
// Throws when the table cannot be read or a row is malformed.
const std::vector<LayoutRow>& layout_rows();

// A control's rectangle on its window's client area, its containers'
// offsets added; for the window itself, its client area on the screen.
// Throws for a control that the table does not hold.
LayoutRow layout_place(std::string_view window, std::string_view control);

}  // namespace tests
