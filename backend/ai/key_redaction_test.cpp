#include "key_redaction.hpp"

#include <gtest/gtest.h>

namespace verdalin::ai {
namespace {

struct RedactionCase {
  const char* name;
  std::string text;
  std::optional<std::string> key;
  std::string expected;
};

class KeyRedaction : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(KeyRedaction, ReplacesTheKeyAndKeyLikeWords) {
  const auto& c = GetParam();
  auto key = c.key ? std::optional<std::string_view>(*c.key) : std::nullopt;
  EXPECT_EQ(redact_ai_keys(c.text, key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KeyRedaction,
    ::testing::Values(
        RedactionCase{"storedKeyAnywhere", "network: bad header x-api-key=my-secret-key9 (my-secret-key9)",
                      "my-secret-key9", "network: bad header x-api-key=[redacted] ([redacted])"},
        RedactionCase{"storedKeyInsideAWord", "abcmy-secret-key9def", "my-secret-key9", "abc[redacted]def"},
        RedactionCase{"emptyKeyReplacesNothing", "network: failed", "", "network: failed"},
        RedactionCase{"noKeyNoPrefixes", "timeout: no answer within 60 s", std::nullopt,
                      "timeout: no answer within 60 s"},
        RedactionCase{"prefixAtTheStart", "sk-abc123 was refused", std::nullopt, "[redacted] was refused"},
        RedactionCase{"prefixAfterABlank", "key sk-proj-XYZ failed", std::nullopt, "key [redacted] failed"},
        RedactionCase{"prefixAfterAQuote", "header \"sk-abc\" rejected", std::nullopt, "header \"[redacted]\" rejected"},
        RedactionCase{"prefixAfterAnApostrophe", "key 'AIzaSyX' rejected", std::nullopt, "key '[redacted]' rejected"},
        RedactionCase{"wordEndsAtCommaAndSemicolon", "sk-a,sk-b;AIzaC end", std::nullopt,
                      "[redacted],[redacted];[redacted] end"},
        RedactionCase{"otherPunctuationBelongsToTheWord", "(sk-abc). {AIzaQ} done", std::nullopt,
                      "([redacted] {[redacted] done"},
        RedactionCase{"afterALetterStays", "task-list and risk-free", std::nullopt, "task-list and risk-free"},
        RedactionCase{"afterADigitStays", "9sk-abc x9AIzaQ", std::nullopt, "9sk-abc x9AIzaQ"},
        RedactionCase{"afterALetterOfAnotherScriptStays", "\u00e9sk-abc \u0436AIzaQ", std::nullopt,
                      "\u00e9sk-abc \u0436AIzaQ"},
        RedactionCase{"afterPunctuationIsReplaced", "=sk-abc /AIzaQ", std::nullopt, "=[redacted] /[redacted]"},
        RedactionCase{"wordEndsAtUnicodeWhiteSpace", "sk-abc\u00a0rest", std::nullopt, "[redacted]\u00a0rest"},
        RedactionCase{"prefixAloneAtTheEnd", "ends with sk-", std::nullopt, "ends with [redacted]"},
        RedactionCase{"googlePrefixIsCaseSensitive", "aiza-x AIZAx", std::nullopt, "aiza-x AIZAx"},
        RedactionCase{"keyThenPrefix", "k=SECRETKEY sk-other", "SECRETKEY", "k=[redacted] [redacted]"}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace verdalin::ai
