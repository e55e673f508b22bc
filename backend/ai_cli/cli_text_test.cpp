#include "cli_text.hpp"

#include <gtest/gtest.h>

namespace verdalin::ai_cli {
namespace {

TEST(CliText, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
  EXPECT_EQ(trim_white_space(" \t\r\n 1.2.3 (Code)\n"), "1.2.3 (Code)");
  // No-break space, ideographic space and line separator are white space too; inner ones stay.
  EXPECT_EQ(trim_white_space("\u00A0\u3000a \u2028 b\u2028"), "a \u2028 b");
  EXPECT_EQ(trim_white_space(" \u00A0 "), "");
  EXPECT_FALSE(has_visible_text(" \t\u2003"));
  EXPECT_TRUE(has_visible_text(" x "));
}

TEST(CliText, CountsCharactersNotBytes) {
  EXPECT_EQ(first_characters("ëéa", 2), "ëé");
  EXPECT_EQ(last_characters("aé😀", 2), "é😀");
  EXPECT_EQ(last_characters("ab", 5), "ab");
  EXPECT_EQ(first_characters("", 3), "");
}

TEST(CliText, StderrTailIsTheTrimmedLast300Characters) {
  std::string error(4700, 'x');
  error += std::string(300, 'y');
  EXPECT_EQ(stderr_tail(error + "\n\n"), std::string(300, 'y'));
  // Broken UTF-8 becomes U+FFFD, which counts as one character.
  EXPECT_EQ(stderr_tail("failed: \xff\n"), "failed: \uFFFD");
  std::string wide;
  for (int i = 0; i < 400; ++i) wide += "é";
  EXPECT_EQ(stderr_tail(wide), wide.substr(200));
}

}  // namespace
}  // namespace verdalin::ai_cli
