#include "api_key.hpp"

#include <gtest/gtest.h>

namespace verdalin::ai {
namespace {

struct KeyCase {
  const char* name;
  std::string key;
  std::optional<std::string> stored;  // nothing: refused
};

class KeyRule : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRule, StoresTheTrimmedKeyOrRefusesIt) {
  const auto& c = GetParam();
  auto checked = checkedApiKey(c.key);
  if (c.stored) {
    ASSERT_TRUE(checked) << checked.error();
    EXPECT_EQ(*checked, *c.stored);
  } else {
    ASSERT_FALSE(checked) << *checked;
    EXPECT_EQ(checked.error(), "invalid API key");
  }
}

const std::string k512(512, 'k');

std::string repeated(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRule,
    ::testing::Values(
        KeyCase{"plain", "sk-ant-abc123", "sk-ant-abc123"},
        KeyCase{"blanksAroundAreTrimmed", " sk-abc ", "sk-abc"},
        KeyCase{"tabsAndLineEndsAroundAreTrimmed", "\t\r\nsk-abc\n", "sk-abc"},
        KeyCase{"unicodeSpacesAroundAreTrimmed", "\u3000\u00a0sk-abc\u2003", "sk-abc"},
        KeyCase{"exactly512Bytes", k512, k512},
        KeyCase{"512BytesAfterTrimming", "  " + k512 + "  ", k512},
        KeyCase{"513Bytes", k512 + "k", std::nullopt},
        // Bytes count, not characters: 256 two-byte characters fit, 171 three-byte ones do not.
        KeyCase{"512BytesOfTwoByteCharacters", repeated("\u00e9", 256), repeated("\u00e9", 256)},
        KeyCase{"513BytesOfThreeByteCharacters", repeated("\u20ac", 171), std::nullopt},
        KeyCase{"empty", "", std::nullopt},
        KeyCase{"onlyBlanks", "   \t ", std::nullopt},
        KeyCase{"innerBlank", "sk-a bc", std::nullopt},
        KeyCase{"innerTab", "sk-a\tbc", std::nullopt},
        KeyCase{"innerNoBreakSpace", "sk-a\u00a0bc", std::nullopt},
        KeyCase{"innerNarrowNoBreakSpace", "sk-a\u202fbc", std::nullopt},
        KeyCase{"innerLineBreakForgingAHeader", "sk-abc\r\nX-Evil: 1", std::nullopt},
        KeyCase{"innerNul", std::string("sk-a\0bc", 7), std::nullopt},
        KeyCase{"innerDelete", "sk-a\x7f" "bc", std::nullopt},
        KeyCase{"innerC1Control", "sk-a\u009fbc", std::nullopt},
        KeyCase{"notUtf8", "sk-a\xff" "bc", std::nullopt},
        KeyCase{"otherScriptsAreKept", "clé-ключ", "clé-ключ"}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace verdalin::ai
