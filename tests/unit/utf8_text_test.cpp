/*
 * Checks the UTF-8 helpers: counting and cutting by character, telling valid bytes from invalid
 * ones, and turning outside text into UTF-8.
 */
#include "clickloom/core/utf8_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Text, CountsAndCutsCharacters) {
  const std::string text =
      "a\xC3\xA4\xE2\x82\xAC"
      "b";  // a ä € b
  EXPECT_EQ(utf8_text::Length(text), 4u);
  EXPECT_EQ(utf8_text::Substr(text, 1, 2), "\xC3\xA4\xE2\x82\xAC");
  // Asking for nine characters where one is left gives that one.
  EXPECT_EQ(utf8_text::Substr(text, 3, 9), "b");
  EXPECT_EQ(utf8_text::Substr(text, 9, 2), "");
}

TEST(Utf8Text, TakesOlderSingleByteTextAsWindows1252) {
  EXPECT_EQ(utf8_text::FromExternal("caf\xC3\xA9"), "caf\xC3\xA9");  // already UTF-8
  EXPECT_EQ(utf8_text::FromExternal("caf\xE9"), "caf\xC3\xA9");      // é in Windows-1252
  EXPECT_EQ(utf8_text::FromExternal("\x80"), "\xE2\x82\xAC");        // €
  EXPECT_FALSE(utf8_text::IsValid("\xC0\xAF"));                      // overlong
  EXPECT_FALSE(utf8_text::IsValid("\xED\xA0\x80"));                  // surrogate
  // The explicit length keeps the string from ending at its zero byte.
  EXPECT_TRUE(utf8_text::IsValid(std::string("a\0b", 3)));
}

}  // namespace
