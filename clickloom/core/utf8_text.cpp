/*
 * Checks, measures and cuts UTF-8, and converts Windows-1252 and UTF-16 to it. Length and Substr
 * tell characters apart by their continuation bytes alone and do not check the text, so their
 * results are right only for well-formed UTF-8, which IsValid tests. FromExternal and FromUtf16
 * build converted text through append_code_point.
 */
#include "clickloom/core/utf8_text.hpp"

#include <array>
#include <cstdint>

namespace utf8_text {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence that starts with `lead`, or 0 if it cannot start one.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; leads above
  // 0xF4 would lie beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Byte offset of character `index`, or text.size() beyond the end.
std::size_t offset_of(std::string_view text, std::size_t index) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < index && offset < text.size(); ++i) {
    // Steps over one byte and then its continuation bytes, so the offset stops where the next
    // character starts: in "äb", index 1 gives offset 2.
    ++offset;
    while (offset < text.size() && is_continuation(static_cast<unsigned char>(text[offset]))) {
      ++offset;
    }
  }
  return offset;
}

// Expects a code point up to 0x10FFFF and does not look for surrogates; FromUtf16 replaces lone
// ones first. For example 0xE4 becomes 0xC3 0xA4.
void append_code_point(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Windows-1252 0x80..0x9F; the five bytes it leaves undefined map to
// the C1 controls of the same value, as Windows itself does.
constexpr std::array<std::uint16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += is_continuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return count;
}

std::string_view Substr(std::string_view text, std::size_t first, std::size_t count) {
  const std::size_t begin = offset_of(text, first);
  // Counts on from begin, so first and count are never added and a huge count just reaches the
  // end.
  const std::size_t end = begin + offset_of(text.substr(begin), count);
  return text.substr(begin, end - begin);
}

bool IsValid(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = sequence_length(lead);
    // Refuses a sequence cut off by the end of the text, which also keeps the reads below within
    // bounds.
    if (length == 0 || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!is_continuation(static_cast<unsigned char>(bytes[i + k]))) return false;
    }
    if (length > 1) {
      // After four of the leads the second byte has a narrower range than other continuation
      // bytes: ED A0 80 has the right shape but would be the surrogate U+D800.
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      if (lead == 0xE0 && second < 0xA0) return false;  // overlong
      if (lead == 0xED && second > 0x9F) return false;  // surrogate
      if (lead == 0xF0 && second < 0x90) return false;  // overlong
      if (lead == 0xF4 && second > 0x8F) return false;  // beyond U+10FFFF
    }
    i += length;
  }
  return true;
}

std::string FromExternal(std::string_view bytes) {
  // The choice is made for the whole text: one malformed byte makes all of it Windows-1252, and a
  // well-formed "ä" elsewhere in it then comes out as "Ã¤".
  if (IsValid(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte <= 0x9F) {
      append_code_point(out, kCp1252High[byte - 0x80]);
    } else {
      // Outside 0x80..0x9F a Windows-1252 byte has the same value as its code point.
      append_code_point(out, byte);
    }
  }
  return out;
}

// A leading byte order mark is not removed; read in the right order it comes out as U+FEFF.
std::string FromUtf16(std::string_view bytes, ByteOrder order) {
  const auto unit_at = [&](std::size_t i) -> std::uint32_t {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return order == ByteOrder::BigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  const std::size_t units = bytes.size() / 2;
  std::string out;
  // A unit gives at most three bytes and a surrogate pair four, so half as much again holds every
  // whole unit.
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t unit = unit_at(i);
    if (is_high_surrogate(unit) && i + 1 < units && is_low_surrogate(unit_at(i + 1))) {
      // The ++i takes the low half too, so the loop does not meet it again. D83D DE00 gives
      // 0x10000 + 0xF400 + 0x200 = U+1F600.
      append_code_point(out, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(++i) - 0xDC00));
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      append_code_point(out, kReplacementCharacter);
    } else {
      append_code_point(out, unit);
    }
  }
  // The division above drops a last odd byte, so it is accounted for here.
  if (bytes.size() % 2 != 0) append_code_point(out, kReplacementCharacter);
  return out;
}

}  // namespace utf8_text
