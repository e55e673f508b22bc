#include "feedback_transport.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include "backend/app/test_app.hpp"
#include "backend/net/silent_port.hpp"
#include "platform/core/scratch_folder.hpp"
#include "stand_in_endpoint.hpp"

namespace verdalin::feedback {
namespace {

using namespace std::chrono_literals;

TEST(StatusUrl, DropsTrailingSlashesAndJoinsTheIdsAsGiven) {
  struct Case {
    const char* endpoint;
    std::vector<std::string> ids;
    const char* expected;
  };
  for (const auto& c : std::vector<Case>{
           {"https://f.test/hook", {"a", "b"}, "https://f.test/hook/status?ids=a,b"},
           {"https://f.test/hook///", {"a"}, "https://f.test/hook/status?ids=a"},
           {"https://f.test/hook", {}, "https://f.test/hook/status?ids="},
           {"https://f.test/hook", {"a b&c"}, "https://f.test/hook/status?ids=a b&c"},
       })
    EXPECT_EQ(status_url(c.endpoint, c.ids), c.expected) << c.endpoint;
}

TEST(ApiKeyHeader, RefusesControlCharactersButTheTab) {
  struct Case {
    std::string key;
    std::string expected;  // empty: refused
  };
  for (const auto& c : std::vector<Case>{
           {"abc123", "x-api-key: abc123"},
           {"a\tb", "x-api-key: a\tb"},
           {"sleutel-\xC3\xA9\xC3\xA8", "x-api-key: sleutel-\xC3\xA9\xC3\xA8"},
           {"", "x-api-key;"},
           {"a\nb", ""},
           {"a\rb", ""},
           {std::string("a\0b", 3), ""},
           {"a\x1f", ""},
           {"a\x7f", ""},
           {"a ~", "x-api-key: a ~"},
       }) {
    auto line = api_key_header(c.key);
    if (c.expected.empty())
      EXPECT_EQ(line, std::unexpected("failed to parse header value")) << c.key;
    else
      EXPECT_EQ(line.value_or(""), c.expected) << c.key;
  }
}

class FeedbackTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    authority.writeAuthority(scratch / "authority.pem");
    setFeedbackRouteForTests(kEndpointHost, endpoint.address(), scratch / "authority.pem");
    catcher.server().Get(".*", [this](const httplib::Request&, httplib::Response& res) { ++caught, res.status = 201; });
    catcher.server().Post(".*", [this](const httplib::Request&, httplib::Response& res) { ++caught, res.status = 201; });
    catcher.start();
  }
  void TearDown() override {
    setFeedbackRouteForTests("", "", "");
    setFeedbackTimeLimitForTests(0ms);
  }

  static std::string at(const std::string& what) { return "https://" + kEndpointHost + kWebhook + "/" + what; }
  std::expected<std::string, std::string> post(const std::string& what, const std::string& key = "key-1") {
    return feedback_post(at(what), key, R"({"id":"r1"})");
  }

  testing::ScratchFolder scratch;
  net::TestAuthority authority{"DNS:" + kEndpointHost};
  std::atomic<int> caught{0};
  net::HttpStandIn catcher;
  StandInEndpoint endpoint{authority};
};

TEST_F(FeedbackTransport, PostsTheReportWithTheKeyAndJudgesTheAnswerByItsStatus) {
  struct Case {
    const char* what;
    std::expected<std::string, std::string> expected;
  };
  const std::vector<Case> cases = {
      {"201", "created"},
      {"202", ""},
      {"204", ""},
      {"404", std::unexpected("endpoint answered 404 Not Found")},
      {"500", std::unexpected("endpoint answered 500 Internal Server Error")},
  };
  for (const auto& c : cases) EXPECT_EQ(post(c.what), c.expected) << c.what;
  auto seen = endpoint.seen();
  ASSERT_EQ(seen.size(), cases.size());
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, kWebhook + "/201");
  EXPECT_EQ(seen[0].apiKey, "key-1");
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].body, R"({"id":"r1"})");
}

TEST_F(FeedbackTransport, KeysWithATabOrLettersBeyondAsciiAreSentAndOneWithALineFeedIsNot) {
  EXPECT_EQ(post("201", "a\tb"), "created");
  EXPECT_EQ(post("201", "cl\xC3\xA9"), "created");
  EXPECT_EQ(post("201", ""), "created");
  EXPECT_EQ(post("201", "a\nX-Injected: 1"), std::unexpected("failed to parse header value"));
  auto seen = endpoint.seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].apiKey, "a\tb");
  EXPECT_EQ(seen[1].apiKey, "cl\xC3\xA9");
  EXPECT_EQ(seen[2].apiKey, "");
}

TEST_F(FeedbackTransport, FollowsRedirectsWithinTheOriginAndOnly307KeepsThePost) {
  EXPECT_EQ(post("same"), "created");
  EXPECT_EQ(post("same307"), "created");
  auto seen = endpoint.seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].method, "GET");
  EXPECT_EQ(seen[1].body, "");
  EXPECT_EQ(seen[1].apiKey, "key-1");
  EXPECT_EQ(seen[3].method, "POST");
  EXPECT_EQ(seen[3].target, kWebhook + "/201");
  EXPECT_EQ(seen[3].body, R"({"id":"r1"})");
  EXPECT_EQ(post("loop"), std::unexpected("too many redirects"));
  EXPECT_EQ(endpoint.seen().size(), 4u + 1u + kFeedbackMaxRedirects);
}

TEST_F(FeedbackTransport, ARedirectToAnotherOriginIsNotFollowedSoTheKeyStaysWithTheEndpoint) {
  for (const auto& elsewhere : std::vector<std::string>{"http://" + catcher.address() + "/catch",
                                                        "https://other.verdalin.test/catch",
                                                        "https://" + kEndpointHost + ":8443" + kWebhook + "/201"}) {
    StandInEndpoint redirecting{authority, elsewhere};
    setFeedbackRouteForTests(kEndpointHost, redirecting.address(), scratch / "authority.pem");
    EXPECT_EQ(post("elsewhere"), std::unexpected("the endpoint redirected to another host, which is not followed"))
        << elsewhere;
    EXPECT_EQ(redirecting.seen().size(), 1u);
  }
  EXPECT_EQ(caught, 0);
}

TEST_F(FeedbackTransport, OnlyHttpsLeavesThisComputer) {
  EXPECT_EQ(feedback_post("http://" + kEndpointHost + kWebhook + "/201", "k", "{}"),
            std::unexpected("the feedback endpoint must be an https:// address"));
  EXPECT_EQ(feedback_post("ftp://" + kEndpointHost + "/x", "k", "{}"),
            std::unexpected("the feedback endpoint must be an https:// address"));
  EXPECT_TRUE(endpoint.seen().empty());
  // Plain http on loopback stays on this computer.
  EXPECT_EQ(feedback_post("http://" + catcher.address() + "/hook", "k", "{}"), "");
  EXPECT_EQ(feedback_post("http://localhost:" + std::to_string(catcher.port()) + "/hook", "k", "{}"), "");
  EXPECT_EQ(caught, 2);
  EXPECT_FALSE(feedback_post("not an address", "k", "{}"));
}

TEST_F(FeedbackTransport, AsksForTheStatesOfEarlierReports) {
  EXPECT_EQ(feedback_status("https://" + kEndpointHost + kWebhook + "//", "key-1", {"a", "b"}),
            R"({"a":"open","b":"closed"})");
  auto seen = endpoint.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, kWebhook + "/status?ids=a,b");
  EXPECT_EQ(seen[0].apiKey, "key-1");
}

TEST_F(FeedbackTransport, AServerThatNeverAnswersOrAnswersTooMuchEndsTheExchange) {
  net::SilentPort silent;
  setFeedbackTimeLimitForTests(300ms);
  EXPECT_EQ(feedback_post("http://127.0.0.1:" + std::to_string(silent.port()) + "/hook", "k", "{}"),
            std::unexpected("no answer within 120 s"));
  setFeedbackTimeLimitForTests(0ms);
  EXPECT_EQ(post("big"), std::unexpected("the answer is larger than 1 MiB"));
  EXPECT_EQ(feedback_post(at("201"), "k", std::string(kFeedbackBodyCap + 1, 'x')),
            std::unexpected("the report is larger than 128 MiB"));
  EXPECT_EQ(endpoint.seen().size(), 1u);
}

TEST(FeedbackCommands, TakeTheirArgumentsFromThePage) {
  app::TestApp test;
  net::TestAuthority authority{"DNS:" + kEndpointHost};
  StandInEndpoint endpoint{authority};
  authority.writeAuthority((test.home() / "authority.pem").string());
  setFeedbackRouteForTests(kEndpointHost, endpoint.address(), (test.home() / "authority.pem").string());
  auto endpointUrl = "https://" + kEndpointHost + kWebhook;
  auto posted = test.call("feedback_post", {{"endpoint", endpointUrl + "/201"}, {"apiKey", "k"}, {"body", "{\"a\":1}"}});
  ASSERT_FALSE(platform::isError(posted)) << app::errorOf(posted);
  EXPECT_EQ(std::get<platform::Json>(posted), platform::Json("created"));
  auto states = test.call("feedback_status", {{"endpoint", endpointUrl}, {"apiKey", "k"}, {"ids", {"a"}}});
  ASSERT_FALSE(platform::isError(states)) << app::errorOf(states);
  EXPECT_EQ(std::get<platform::Json>(states), platform::Json(R"({"a":"open","b":"closed"})"));
  auto refused = test.call("feedback_post", {{"endpoint", endpointUrl + "/404"}, {"apiKey", "k"}, {"body", "{}"}});
  EXPECT_EQ(app::errorOf(refused), "endpoint answered 404 Not Found");
  setFeedbackRouteForTests("", "", "");
}

}  // namespace
}  // namespace verdalin::feedback
