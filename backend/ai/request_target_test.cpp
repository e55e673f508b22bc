#include "request_target.hpp"

#include <gtest/gtest.h>

namespace verdalin::ai {
namespace {

using P = AiProvider;

struct TargetCase {
  const char* name;
  AiProvider provider;
  std::optional<std::string> endpoint;
  std::string path;
  std::string expected;  // the URL, or the refusal
  bool local = false;
  bool refused = false;
};

TargetCase to(const char* name, P provider, std::optional<std::string> endpoint, std::string path, std::string url,
              bool local) {
  return {name, provider, std::move(endpoint), std::move(path), std::move(url), local, false};
}
TargetCase refusal(const char* name, P provider, std::optional<std::string> endpoint, std::string path,
                   std::string text) {
  return {name, provider, std::move(endpoint), std::move(path), std::move(text), false, true};
}

class RequestTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RequestTarget, GoesToTheProviderOrLoopbackOrIsRefused) {
  const auto& c = GetParam();
  auto endpoint = c.endpoint ? std::optional<std::string_view>(*c.endpoint) : std::nullopt;
  auto target = ai_request_url(c.provider, endpoint, c.path);
  if (c.refused) {
    ASSERT_FALSE(target) << target->url;
    EXPECT_EQ(target.error(), c.expected);
    return;
  }
  ASSERT_TRUE(target) << target.error();
  EXPECT_EQ(target->url, c.expected);
  EXPECT_EQ(target->local, c.local);
  EXPECT_EQ(target->provider, c.provider);
}

const std::string kPathRefusal = "host_refused: path ";

INSTANTIATE_TEST_SUITE_P(
    Paths, RequestTarget,
    ::testing::Values(
        to("messagesForAnthropic", P::Anthropic, {}, "/v1/messages", "https://api.anthropic.com/v1/messages", false),
        to("responsesForOpenai", P::OpenAi, {}, "/v1/responses", "https://api.openai.com/v1/responses", false),
        to("modelsForGoogle", P::Google, {}, "/v1beta/models/gemini-2.5-flash:generateContent",
           "https://generativelanguage.googleapis.com/v1beta/models/gemini-2.5-flash:generateContent", false),
        refusal("v1IsNotGoogles", P::Google, {}, "/v1/messages", "host_refused: path /v1/messages is not allowed"),
        refusal("v1betaIsNotAnthropics", P::Anthropic, {}, "/v1beta/models/x",
                "host_refused: path /v1beta/models/x is not allowed"),
        refusal("prefixWithoutSlash", P::Anthropic, {}, "/v1messages", "host_refused: path /v1messages is not allowed"),
        refusal("relative", P::OpenAi, {}, "v1/responses", "host_refused: path v1/responses is not allowed"),
        refusal("questionMark", P::OpenAi, {}, "/v1/responses?x=1", "host_refused: path /v1/responses?x=1 is not allowed"),
        refusal("twoDots", P::Anthropic, {}, "/v1/../admin", "host_refused: path /v1/../admin is not allowed"),
        refusal("twoDotsInAName", P::Anthropic, {}, "/v1/a..b", "host_refused: path /v1/a..b is not allowed"),
        refusal("atSign", P::Anthropic, {}, "/v1/@evil.example/x", "host_refused: path /v1/@evil.example/x is not allowed"),
        refusal("numberSign", P::Anthropic, {}, "/v1/messages#x", "host_refused: path /v1/messages#x is not allowed"),
        refusal("backslash", P::Anthropic, {}, "/v1/\\evil", "host_refused: path /v1/\\evil is not allowed"),
        refusal("encodedDots", P::Anthropic, {}, "/v1/%2E%2e/admin", "host_refused: path /v1/%2E%2e/admin is not allowed"),
        refusal("encodedSlash", P::Anthropic, {}, "/v1/a%2fb", "host_refused: path /v1/a%2fb is not allowed"),
        refusal("lineBreakSplittingTheRequest", P::Anthropic, {}, "/v1/messages HTTP/1.1\r\nHost: evil",
                "host_refused: path /v1/messages HTTP/1.1\r\nHost: evil is not allowed"),
        refusal("blank", P::Anthropic, {}, "/v1/mes sages", "host_refused: path /v1/mes sages is not allowed"),
        // The path is checked before the endpoint, so a bad path names itself.
        refusal("pathBeforeEndpoint", P::OpenAi, "ftp://evil.example/", "/v2/x", "host_refused: path /v2/x is not allowed")),
    [](const auto& testCase) { return testCase.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Endpoints, RequestTarget,
    ::testing::Values(
        to("localhostWithPort", P::OpenAi, "http://localhost:8080", "/v1/responses", "http://localhost:8080/v1/responses",
           true),
        to("localhostInCapitals", P::OpenAi, "http://LOCALHOST:8080", "/v1/responses",
           "http://localhost:8080/v1/responses", true),
        to("endpointPathQueryAndFragmentReplaced", P::Anthropic, "http://127.0.0.1:11434/base/x?y=1#z", "/v1/messages",
           "http://127.0.0.1:11434/v1/messages", true),
        to("anyAddressIn127", P::Anthropic, "http://127.0.0.9:1234/", "/v1/messages", "http://127.0.0.9:1234/v1/messages",
           true),
        to("ipv6Loopback", P::Google, "http://[::1]:8080", "/v1beta/models/m:generateContent",
           "http://[::1]:8080/v1beta/models/m:generateContent", true),
        to("httpsLoopback", P::OpenAi, "https://localhost", "/v1/responses", "https://localhost/v1/responses", true),
        to("providerHostWith443", P::Anthropic, "https://api.anthropic.com:443", "/v1/messages",
           "https://api.anthropic.com:443/v1/messages", false),
        to("providerHostWithoutPort", P::OpenAi, "https://api.openai.com/ignored", "/v1/responses",
           "https://api.openai.com/v1/responses", false),
        to("providerHostInCapitals", P::OpenAi, "https://API.OPENAI.COM", "/v1/responses",
           "https://api.openai.com/v1/responses", false),
        refusal("providerHostOtherPort", P::Anthropic, "https://api.anthropic.com:8443", "/v1/messages",
                "host_refused: api.anthropic.com is not api.anthropic.com or a loopback address"),
        refusal("providerHostOverHttp", P::Anthropic, "http://api.anthropic.com", "/v1/messages",
                "host_refused: api.anthropic.com is not api.anthropic.com or a loopback address"),
        refusal("providerHostWithUser", P::Anthropic, "https://me@api.anthropic.com", "/v1/messages",
                "host_refused: api.anthropic.com is not api.anthropic.com or a loopback address"),
        refusal("providerHostWithPassword", P::Anthropic, "https://:pw@api.anthropic.com", "/v1/messages",
                "host_refused: api.anthropic.com is not api.anthropic.com or a loopback address"),
        refusal("anotherProvidersHost", P::OpenAi, "https://api.anthropic.com", "/v1/messages",
                "host_refused: api.anthropic.com is not api.openai.com or a loopback address"),
        refusal("lookAlikeHost", P::Anthropic, "https://api.anthropic.com.evil.example", "/v1/messages",
                "host_refused: api.anthropic.com.evil.example is not api.anthropic.com or a loopback address"),
        refusal("hostWithTrailingDot", P::Anthropic, "https://api.anthropic.com.", "/v1/messages",
                "host_refused: api.anthropic.com. is not api.anthropic.com or a loopback address"),
        refusal("anyAddress", P::OpenAi, "http://0.0.0.0:8080", "/v1/responses",
                "host_refused: 0.0.0.0 is not api.openai.com or a loopback address"),
        refusal("privateAddress", P::OpenAi, "http://10.0.0.1", "/v1/responses",
                "host_refused: 10.0.0.1 is not api.openai.com or a loopback address"),
        refusal("mappedLoopback", P::OpenAi, "http://[::ffff:127.0.0.1]", "/v1/responses",
                "host_refused: [::ffff:127.0.0.1] is not api.openai.com or a loopback address"),
        refusal("localhostSubdomain", P::OpenAi, "http://evil.localhost", "/v1/responses",
                "host_refused: evil.localhost is not api.openai.com or a loopback address"),
        refusal("ftpLocalhost", P::OpenAi, "ftp://localhost", "/v1/responses",
                "host_refused: localhost is not api.openai.com or a loopback address"),
        refusal("userOnLoopbackHidesAnotherHost", P::OpenAi, "http://localhost@evil.example", "/v1/responses",
                "host_refused: evil.example is not api.openai.com or a loopback address"),
        refusal("notAnAddress", P::OpenAi, "not an address", "/v1/responses", "host_refused: bad scheme")),
    [](const auto& testCase) { return testCase.param.name; });

TEST(LoopbackUrl, OnlyThisComputerWhateverThePort) {
  for (auto url : {"http://localhost", "https://LocalHost:9/x", "http://127.0.0.1", "http://127.255.255.254:1",
                   "http://[::1]:8080/", "http://[0:0:0:0:0:0:0:1]/"})
    EXPECT_TRUE(is_loopback_url(url)) << url;
  for (auto url : {"ftp://localhost/", "http://128.0.0.1", "http://10.0.0.1", "http://[::ffff:127.0.0.1]/",
                   "http://[::]/", "http://localhost.example/", "http://169.254.169.254/", "not a url"})
    EXPECT_FALSE(is_loopback_url(url)) << url;
}

}  // namespace
}  // namespace verdalin::ai
