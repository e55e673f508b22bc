/*
 * Checks that blanks, cuts and the error tail go by Unicode characters, not bytes.
 */
#include "cli_text.hpp"

#include <gtest/gtest.h>

namespace verdalin::ai_cli {
namespace {

TEST(CliText, VisibleTextIsAnythingButUnicodeWhiteSpace) {
  EXPECT_FALSE(has_visible_text(" \t\u2003"));
  EXPECT_TRUE(has_visible_text(" x "));
}

TEST(CliText, CountsCharactersNotBytes) {
  // Two characters but six bytes: two for é and four for the emoji.
  EXPECT_EQ(last_characters("aé😀", 2), "é😀");
  EXPECT_EQ(last_characters("ab", 5), "ab");
}

TEST(CliText, StderrTailIsTheTrimmedLast300Characters) {
  std::string error(4700, 'x');
  error += std::string(300, 'y');
  EXPECT_EQ(stderr_tail(error + "\n\n"), std::string(300, 'y'));
  // Broken UTF-8 becomes U+FFFD, which counts as one character.
  EXPECT_EQ(stderr_tail("failed: \xff\n"), "failed: \uFFFD");
  std::string wide;
  for (int i = 0; i < 400; ++i) wide += "é";
  // 400 characters of two bytes make 800 bytes; the last 300 take 600, so the tail starts at byte
  // 200.
  EXPECT_EQ(stderr_tail(wide), wide.substr(200));
}

}  // namespace
}  // namespace verdalin::ai_cli
