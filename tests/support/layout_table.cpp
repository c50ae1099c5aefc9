/*
 * Loads the layout table once and answers lookups from that copy, adding up the offsets of nested
 * containers to place a control on its window.
 */
#include "tests/support/layout_table.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tests {
namespace {

std::vector<LayoutRow> read_table(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the layout table " + path);
  std::vector<LayoutRow> rows;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::istringstream fields(line);
    LayoutRow row;
    std::string rest;
    // A row is exactly seven fields: a missing or non-numeric one fails the first part, and an
    // eighth word makes the read into `rest` succeed, which is an error too.
    if (!(fields >> row.window >> row.control >> row.container >> row.left >> row.top >>
          row.width >> row.height) ||
        fields >> rest) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": not a layout row");
    }
    rows.push_back(row);
  }
  return rows;
}

const LayoutRow* find_row(std::string_view window, std::string_view control) {
  for (const LayoutRow& row : layout_rows()) {
    if (row.window == window && row.control == control) return &row;
  }
  return nullptr;
}

}  // namespace

const std::vector<LayoutRow>& layout_rows() {
  // Read at the first call and kept until the program ends, so the pointers that find_row gives
  // stay valid. A read that throws is tried again at the next call.
  static const std::vector<LayoutRow> rows = read_table(CLICKLOOM_LAYOUT_TABLE);
  return rows;
}

LayoutRow layout_place(std::string_view window, std::string_view control) {
  const LayoutRow* row = find_row(window, control);
  if (row == nullptr) {
    throw std::runtime_error("the layout table has no " + std::string(control) + " in " +
                             std::string(window));
  }
  LayoutRow place = *row;
  if (control == window) return place;
  // Climbs from container to container and stops before the window's own row, whose offsets are
  // screen coordinates. A control at (5, 6) in a frame at (10, 20) comes out at (15, 26).
  for (const LayoutRow* container = find_row(window, row->container);
       container != nullptr && container->control != window;
       container = find_row(window, container->container)) {
    place.left += container->left;
    place.top += container->top;
  }
  return place;
}

}  // namespace tests
