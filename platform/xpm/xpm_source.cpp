// The build's icon converters read the pixel art from the programs' source
// files; the programs themselves never do, so this stays out of them.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/xpm/xpm_image.hpp"

namespace xpm {
namespace {

// The rows of an XPM source file: its string literals, in order.
std::vector<std::string> read_rows(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> rows;
  std::size_t at = text.find('{');
  while (at != std::string::npos) {
    const std::size_t open = text.find('"', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('"', open + 1);
    rows.push_back(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return rows;
}

}  // namespace

Image LoadSource(const char* path) {
  const std::vector<std::string> rows = read_rows(path);
  std::vector<const char*> pointers;
  for (const std::string& row : rows) pointers.push_back(row.c_str());
  return Parse(pointers.data());
}

}  // namespace xpm
