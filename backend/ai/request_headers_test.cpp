#include "request_headers.hpp"

#include <gtest/gtest.h>

#include <map>

namespace verdalin::ai {
namespace {

using P = AiProvider;
using Headers = std::map<std::string, std::string>;

struct HeaderCase {
  const char* name;
  AiProvider provider;
  bool local;
  std::optional<std::string> key;
  Headers expected;
  std::string sensitive;  // the header that carries the key, if any
};

class RequestHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(RequestHeaders, CarryTheKeyOnlyToTheProvidersHost) {
  const auto& c = GetParam();
  auto key = c.key ? std::optional<std::string_view>(*c.key) : std::nullopt;
  auto headers = ai_request_headers(AiRequestTarget{c.provider, "https://x/", c.local}, key);
  ASSERT_TRUE(headers) << headers.error();
  Headers found;
  for (const auto& header : *headers) {
    found[header.name] = header.value;
    EXPECT_EQ(header.sensitive, header.name == c.sensitive) << header.name;
  }
  EXPECT_EQ(found, c.expected);
}

const std::string json = "application/json";
const std::string version = "2023-06-01";

INSTANTIATE_TEST_SUITE_P(
    Targets, RequestHeaders,
    ::testing::Values(
        HeaderCase{"anthropicWithKey", P::Anthropic, false, "sk-ant-1",
                   {{"content-type", json}, {"anthropic-version", version}, {"x-api-key", "sk-ant-1"}}, "x-api-key"},
        HeaderCase{"openaiWithKey", P::OpenAi, false, "sk-proj-1",
                   {{"content-type", json}, {"authorization", "Bearer sk-proj-1"}}, "authorization"},
        HeaderCase{"googleWithKey", P::Google, false, "AIzaSy1",
                   {{"content-type", json}, {"x-goog-api-key", "AIzaSy1"}}, "x-goog-api-key"},
        HeaderCase{"anthropicWithoutKey", P::Anthropic, false, std::nullopt,
                   {{"content-type", json}, {"anthropic-version", version}}, ""},
        HeaderCase{"openaiWithoutKey", P::OpenAi, false, std::nullopt, {{"content-type", json}}, ""},
        // A local target never gets a key, and always the version header.
        HeaderCase{"localOpenaiWithKey", P::OpenAi, true, "sk-proj-1",
                   {{"content-type", json}, {"anthropic-version", version}}, ""},
        HeaderCase{"localGoogleWithoutKey", P::Google, true, std::nullopt,
                   {{"content-type", json}, {"anthropic-version", version}}, ""},
        HeaderCase{"localAnthropicWithKey", P::Anthropic, true, "sk-ant-1",
                   {{"content-type", json}, {"anthropic-version", version}}, ""},
        HeaderCase{"tabInsideIsAllowed", P::Anthropic, false, "sk\tx",
                   {{"content-type", json}, {"anthropic-version", version}, {"x-api-key", "sk\tx"}}, "x-api-key"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(RequestHeaders, AStoredKeyThatCannotBeAHeaderValueIsRefused) {
  for (auto provider : {P::Anthropic, P::OpenAi, P::Google})
    for (std::string key : {std::string("sk-a\r\nX-Evil: 1"), std::string("sk-a\nb"), std::string("sk\x7f"),
                            std::string("sk\0x", 4), std::string("sk\x1b")}) {
      auto headers = ai_request_headers(AiRequestTarget{provider, "https://x/", false}, key);
      ASSERT_FALSE(headers) << key;
      EXPECT_EQ(headers.error(), "invalid API key");
    }
  // A local target reads no key, so none can be refused.
  EXPECT_TRUE(ai_request_headers(AiRequestTarget{P::OpenAi, "http://localhost/", true}, "bad\nkey"));
}

}  // namespace
}  // namespace verdalin::ai
