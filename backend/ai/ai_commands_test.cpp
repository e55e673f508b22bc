#include "ai_commands.hpp"

#include <gtest/gtest.h>

#include "backend/app/test_app.hpp"
#include "backend/keychain/memory_credential_store.hpp"

namespace verdalin::ai {
namespace {

using app::errorOf;
using app::TestApp;
using platform::Json;

/// The key commands as the page calls them, against a credential store in memory.
class AiKeyCommands : public ::testing::Test {
 protected:
  Json answer(const std::string& command, Json args) {
    auto result = test.call(command, std::move(args));
    if (auto* json = std::get_if<Json>(&result)) return *json;
    ADD_FAILURE() << command << " failed: " << errorOf(result);
    return Json("<failed>");
  }

  keychain::MemoryCredentialStore store;
  TestApp test;
};

TEST_F(AiKeyCommands, SetStatusAndClearOneProvidersKey) {
  EXPECT_EQ(answer("ai_key_status", {{"provider", "openai"}}), Json({{"present", false}}));
  EXPECT_EQ(answer("ai_key_set", {{"provider", "openai"}, {"key", "  sk-proj-123  "}}), Json());
  EXPECT_EQ(store.secrets(), (std::map<std::string, std::string>{{"ai:openai", "sk-proj-123"}}));
  EXPECT_EQ(answer("ai_key_status", {{"provider", "openai"}}), Json({{"present", true}}));
  EXPECT_EQ(answer("ai_key_status", {{"provider", "google"}}), Json({{"present", false}}));

  EXPECT_EQ(answer("ai_key_set", {{"provider", "openai"}, {"key", "sk-proj-456"}}), Json());
  EXPECT_EQ(store.secrets().at("ai:openai"), "sk-proj-456") << "a new key replaces the old one";

  EXPECT_EQ(answer("ai_key_clear", {{"provider", "openai"}}), Json());
  EXPECT_TRUE(store.secrets().empty());
  EXPECT_EQ(answer("ai_key_clear", {{"provider", "openai"}}), Json()) << "nothing stored is no failure";
  EXPECT_EQ(answer("ai_key_status", {{"provider", "openai"}}), Json({{"present", false}}));
}

TEST_F(AiKeyCommands, AnEmptyStoredValueStillCountsAsPresent) {
  ASSERT_TRUE(store.set("ai:google", ""));
  EXPECT_EQ(answer("ai_key_status", {{"provider", "google"}}), Json({{"present", true}}));
}

struct KeyCommandCase {
  const char* name;
  const char* command;
  Json args;
  const char* expected;
};

class AiKeyCommandRefusals : public AiKeyCommands, public ::testing::WithParamInterface<KeyCommandCase> {};

TEST_P(AiKeyCommandRefusals, AnswerTheTextAndStoreNothing) {
  const auto& c = GetParam();
  EXPECT_EQ(errorOf(test.call(c.command, c.args)), c.expected);
  EXPECT_TRUE(store.secrets().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AiKeyCommandRefusals,
    ::testing::Values(
        KeyCommandCase{"providerInCapitals", "ai_key_set", {{"provider", "Anthropic"}, {"key", "sk-ant-1"}},
                       "unknown AI provider Anthropic"},
        KeyCommandCase{"badKeyIsNamedBeforeTheProvider", "ai_key_set", {{"provider", "Anthropic"}, {"key", "a b"}},
                       "invalid API key"},
        KeyCommandCase{"keyTooLong", "ai_key_set", {{"provider", "anthropic"}, {"key", std::string(513, 'k')}},
                       "invalid API key"},
        KeyCommandCase{"keyWithLineBreak", "ai_key_set", {{"provider", "anthropic"}, {"key", "sk-a\r\nX: y"}},
                       "invalid API key"},
        KeyCommandCase{"statusOfUnknownProvider", "ai_key_status", {{"provider", "mistral"}},
                       "unknown AI provider mistral"},
        KeyCommandCase{"clearOfUnknownProvider", "ai_key_clear", {{"provider", ""}}, "unknown AI provider "},
        KeyCommandCase{"keyNotText", "ai_key_set", {{"provider", "openai"}, {"key", 42}},
                       "invalid args `key` for command `ai_key_set`: invalid type: integer `42`, expected a string"},
        KeyCommandCase{"keyMissing", "ai_key_set", {{"provider", "openai"}},
                       "invalid args `key` for command `ai_key_set`: command ai_key_set missing required key key"},
        KeyCommandCase{"providerMissing", "ai_key_status", Json::object(),
                       "invalid args `provider` for command `ai_key_status`: command ai_key_status missing required "
                       "key provider"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(AiKeyCommands, StoreFailuresAreAnsweredAsTheyCome) {
  store.failWith("keychain: the keyring is locked");
  for (const auto& [command, args] :
       std::vector<std::pair<std::string, Json>>{{"ai_key_status", {{"provider", "openai"}}},
                                                 {"ai_key_set", {{"provider", "openai"}, {"key", "sk-1"}}},
                                                 {"ai_key_clear", {{"provider", "openai"}}}})
    EXPECT_EQ(errorOf(test.call(command, args)), "keychain: the keyring is locked") << command;
}

struct RequestCase {
  const char* name;
  Json request;
  std::string expected;  // the error text of the call
};

class AiHttpArguments : public AiKeyCommands, public ::testing::WithParamInterface<RequestCase> {};

// Every call here stops before anything is sent: at its arguments, its target or its key.
TEST_P(AiHttpArguments, AreReadBeforeAnythingIsSent) {
  const auto& c = GetParam();
  EXPECT_EQ(errorOf(test.call("ai_http", {{"request", c.request}})), c.expected);
}

const std::string kArgs = "invalid args `request` for command `ai_http`: ";

INSTANTIATE_TEST_SUITE_P(
    Calls, AiHttpArguments,
    ::testing::Values(
        RequestCase{"noProviderMeansAnthropic", {{"path", "/v1/messages"}, {"body", Json::object()}},
                    "no_key: no API key stored"},
        RequestCase{"arrayForm", Json::array({"google", nullptr, "/v1beta/models/m:generateContent", {{"a", 1}}}),
                    "no_key: no API key stored"},
        RequestCase{"arrayFormNullProviderMeansAnthropic", Json::array({nullptr, nullptr, "/v1beta/models/m", 1}),
                    "host_refused: path /v1beta/models/m is not allowed"},
        RequestCase{"arrayTooShort", Json::array({"openai", nullptr, "/v1/responses"}),
                    kArgs + "invalid length 3, expected struct AiHttpRequest with 4 elements"},
        RequestCase{"unknownProvider", {{"provider", "Anthropic"}, {"path", "/v1/messages"}, {"body", 1}},
                    kArgs + "unknown variant `Anthropic`, expected one of `anthropic`, `openai`, `google`"},
        RequestCase{"providerNotText", {{"provider", 1}, {"path", "/v1/messages"}, {"body", 1}},
                    kArgs + "invalid type: integer `1`, expected a string"},
        RequestCase{"pathMissing", {{"provider", "openai"}, {"body", 1}}, kArgs + "missing field `path`"},
        RequestCase{"bodyMissing", {{"provider", "openai"}, {"path", "/v1/responses"}}, kArgs + "missing field `body`"},
        RequestCase{"endpointNotText", {{"endpoint", true}, {"path", "/v1/messages"}, {"body", 1}},
                    kArgs + "invalid type: boolean `true`, expected a string"},
        RequestCase{"notARecord", Json("https://api.anthropic.com/v1/messages"),
                    kArgs + "invalid type: string \"https://api.anthropic.com/v1/messages\", expected struct "
                            "AiHttpRequest"},
        RequestCase{"endpointElsewhere", {{"provider", "openai"}, {"endpoint", "https://evil.example"},
                                          {"path", "/v1/responses"}, {"body", 1}},
                    "host_refused: evil.example is not api.openai.com or a loopback address"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(AiKeyCommands, AMissingRequestNamesTheArgument) {
  EXPECT_EQ(errorOf(test.call("ai_http", Json::object())),
            "invalid args `request` for command `ai_http`: command ai_http missing required key request");
}

TEST_F(AiKeyCommands, AStoreFailureStopsTheRequest) {
  store.failWith("keychain: no secret service");
  EXPECT_EQ(errorOf(test.call("ai_http", {{"request", {{"path", "/v1/messages"}, {"body", 1}}}})),
            "keychain: no secret service");
}

TEST_F(AiKeyCommands, AStoredKeyThatCannotBeAHeaderIsRefusedUnsent) {
  ASSERT_TRUE(store.set("ai:anthropic", "sk-a\r\nX-Evil: 1"));  // written by something else than ai_key_set
  EXPECT_EQ(errorOf(test.call("ai_http", {{"request", {{"path", "/v1/messages"}, {"body", 1}}}})), "invalid API key");
}

}  // namespace
}  // namespace verdalin::ai
