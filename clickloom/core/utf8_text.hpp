// Text inside the program is UTF-8; the action fields are measured and cut
// in characters, not bytes, so that a typed "ä" counts as one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8_text {

// The number of characters (code points) of a UTF-8 text.
std::size_t Length(std::string_view text);
// Up to `count` characters from character `first` (0-based); empty beyond the end.
std::string_view Substr(std::string_view text, std::size_t first, std::size_t count);
// Whether the bytes are well-formed UTF-8.
bool IsValid(std::string_view bytes);
// Text from elsewhere as UTF-8: valid UTF-8 stays as it is; anything else is
// taken as Windows-1252, the single-byte text of older files.
std::string FromExternal(std::string_view bytes);

enum class ByteOrder { LittleEndian, BigEndian };
// UTF-16 text in bytes as UTF-8; a lone surrogate or a last odd byte gives
// U+FFFD, the replacement character.
std::string FromUtf16(std::string_view bytes, ByteOrder order);

}  // namespace utf8_text
