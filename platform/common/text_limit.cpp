// A text box's limit counts characters: not bytes, not UTF-16 units.
#include <algorithm>

#include "platform/common/backend.hpp"

namespace forms::backend {
namespace {

bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

int characters_in(std::string_view text) {
  int characters = 0;
  for (char byte : text) characters += starts_character(byte) ? 1 : 0;
  return characters;
}

}  // namespace

std::string_view fitting_start(std::string_view kept, std::string_view inserted, int max_length) {
  int room = max_length - characters_in(kept);
  // A one-line box keeps what comes before a pasted line break.
  const std::size_t line_end = std::min(inserted.find_first_of("\r\n"), inserted.size());
  std::size_t end = 0;
  for (; end < line_end; ++end) {
    if (starts_character(inserted[end]) && room-- <= 0) break;
  }
  return inserted.substr(0, end);
}

}  // namespace forms::backend
