// The file type filter of the Open and Save As dialogs, parsed once for
// every backend.
#include "platform/forms.hpp"

namespace forms {
namespace {

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::vector<FileFilter> ParseFilter(std::string_view filter) {
  std::vector<FileFilter> filters;
  if (filter.empty()) return filters;
  const std::vector<std::string> parts = split(filter, '|');
  // A label without its pattern is dropped, as the dialogs have nothing to match with.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    filters.push_back({parts[i], split(parts[i + 1], ';')});
  }
  return filters;
}

}  // namespace forms
