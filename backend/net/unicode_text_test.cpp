#include "unicode_text.hpp"

#include <gtest/gtest.h>

namespace verdalin::net {
namespace {

TEST(UnicodeText, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    std::string_view text, trimmed;
  };
  for (auto [text, trimmed] : {
           Case{" \t\r\n 1.2.3 (Code)\n", "1.2.3 (Code)"},
           // No-break space, ideographic space and line separator are white space too; inner ones stay.
           Case{"\u00A0\u3000a \u2028 b\u2028", "a \u2028 b"},
           Case{" \u00A0 ", ""},
           // Zero-width space is not white space; an ill-formed byte stops the trim.
           Case{"\u200Bx ", "\u200Bx"},
           Case{" \xC3 ", "\xC3"},
       })
    EXPECT_EQ(trimWhiteSpace(text), trimmed) << testing::PrintToString(std::string(text));
}

TEST(UnicodeText, IllFormedBytesAreNeverACharacter) {
  // An overlong space, a lone surrogate, past U+10FFFF, a cut-off sequence, a stray continuation byte.
  for (std::string_view bytes : {"\xC0\xA0", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x80", "\x80"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    EXPECT_FALSE(charAt(bytes, 0));
    EXPECT_FALSE(charBefore(bytes, bytes.size()));
    EXPECT_FALSE(decodeUtf8(bytes));
  }
  EXPECT_EQ(decodeUtf8("a\u00E9\U0001F600"), std::u32string(U"a\u00E9\U0001F600"));
  auto before = charBefore("a\U0001F600", 5);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->point, U'\U0001F600');
  EXPECT_EQ(before->length, 4u);
}

TEST(UnicodeText, CountsCharactersNotBytes) {
  EXPECT_EQ(firstCharacters("ëéa", 2), "ëé");
  EXPECT_EQ(firstCharacters("a😀b", 2), "a😀");
  EXPECT_EQ(firstCharacters("", 3), "");
  EXPECT_EQ(firstCharacters("ab", 5), "ab");
  EXPECT_EQ(firstCharacters("\xFF\xFFx", 2), "\xFF\xFF");
}

}  // namespace
}  // namespace verdalin::net
