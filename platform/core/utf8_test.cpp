// UTF-8 checks at every place a text's bytes can go wrong, also past long runs of ASCII.
#include "platform/core/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace verdalin::platform {
namespace {

TEST(Utf8, TellsValidTextFromBrokenBytesAtAnyOffset) {
  struct Case {
    std::string tail;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"\xC3\xA9", true},                       // é
      {"\xE2\x82\xAC", true},                   // €
      {"\xF0\x9F\x98\x80", true},               // an emoji
      {"\xFF", false},                          // never a lead byte
      {"\x80", false},                          // a continuation without a lead
      {"\xC3", false},                          // cut short
      {"\xC0\xAF", false},                      // overlong
      {"\xED\xA0\x80", false},                  // a surrogate
      {"\xF4\x90\x80\x80", false},              // past U+10FFFF
      {"\xE2\x82\xAC" "abcdefgh\xFF", false},  // broken after a run that follows a valid one
  };
  // ASCII before and after the tail, of lengths on both sides of the eight-byte steps.
  for (std::size_t before : {0, 1, 7, 8, 9, 16, 23}) {
    for (std::size_t after : {0, 1, 8, 9}) {
      for (const auto& [tail, valid] : cases) {
        auto text = std::string(before, 'a') + tail + std::string(after, 'z');
        EXPECT_EQ(isValidUtf8(text), valid) << before << " + " << testing::PrintToString(tail) << " + " << after;
      }
    }
  }
}

TEST(Utf8, ReplacesWhatIsNotUtf8AndKeepsTheRest) {
  EXPECT_EQ(withReplacementCharacters("abcdefghij\xFFk"), "abcdefghij\xEF\xBF\xBDk");
  EXPECT_EQ(withReplacementCharacters("abcdefghij\xC3\xA9"), "abcdefghij\xC3\xA9");
}

}  // namespace
}  // namespace verdalin::platform
