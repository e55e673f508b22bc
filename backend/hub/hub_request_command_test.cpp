/*
 * Tests sendHubRequest over real HTTP against a small server on loopback. The fixture registers
 * that server as hub "h" in a register file of its own and supplies a memory credential store and
 * a fake resolver. Each test calls send() and then checks the answer or error, or what the hub
 * noted about the requests that arrived. The notes are shared between the server's threads and the
 * test, so a mutex guards them.
 */
#include "hub_request_command.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <mutex>

#include "backend/keychain/memory_credential_store.hpp"
#include "backend/net/stand_in_server.hpp"
#include "hub-client/fake_host_resolver.hpp"
#include "hub-client/hub_credentials.hpp"
#include "hub-client/hub_register.hpp"

namespace verdalin::hub {
namespace {

using namespace std::chrono_literals;
using hub_client::HubEntry;
using hub_client::HubUser;
using hub_client::QueryPairs;
using platform::Json;
namespace fs = std::filesystem;

// One request as the hub saw it; authorization is empty when that header was not sent.
struct Heard {
  std::string method, target, body, authorization;
};

/// A hub on loopback that answers by path and notes what each request carried.
class RecordingHub {
 public:
  RecordingHub() {
    auto any = [this](const httplib::Request& req, httplib::Response& res) {
      {
        // Handlers run on the server's threads while the test may be reading, so noting needs the
        // lock. The inner block releases it before the answer is made.
        std::lock_guard lock(mutex_);
        auto query = req.target.find('?');
        // httplib decodes req.path but leaves req.target raw. Joining the path with the raw query
        // lets tests see the query's escapes as they were sent.
        heard_.push_back({req.method, req.path + (query == std::string::npos ? "" : req.target.substr(query)), req.body,
                          req.get_header_value("Authorization")});
      }
      if (req.path == "/v1/missing") {
        res.status = 404;
        res.set_content(R"({"error":{"code":"no_tree"}})", "application/json");
      } else if (req.path == "/v1/broken") {
        res.status = 500;
        res.set_content("", "text/plain");
      } else if (req.path == "/v1/moved") {
        res.status = 302;
        res.set_header("Location", "/v1/elsewhere");
      } else {
        res.set_content(R"({"ok":true})", "application/json");
      }
    };
    // The routes go in before start(), so no request can arrive while the table is still being
    // filled.
    http_.server().Get(".*", any);
    http_.server().Post(".*", any);
    http_.server().Patch(".*", any);
    http_.server().Delete(".*", any);
    http_.start();
  }
  std::string url() const { return "http://" + http_.address() + "/"; }
  // Returns a copy: a list taken earlier does not grow with later requests, so a test has to ask
  // again after sending more.
  std::vector<Heard> heard() {
    std::lock_guard lock(mutex_);
    return heard_;
  }

 private:
  std::mutex mutex_;
  std::vector<Heard> heard_;
  net::HttpStandIn http_;  // last: it stops before what its handler uses goes
};

class HubRequestCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test programs that run side by side out of each other's
    // register.
    folder_ = fs::temp_directory_path() / ("hub-request-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    // hub_ is a member, so it is already listening and its address is known here. The entry starts
    // without a user, which means signed out until signIn runs.
    ASSERT_TRUE(hub_client::register_insert_entry(file(), "h", HubEntry{hub_.url(), "Hub", std::nullopt}));
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path file() const { return folder_ / "hubs.json"; }

  // Being signed in takes two records: the user in the register, and the token in the store under
  // a key made from the hub id and the user id.
  void signIn(const std::string& token) {
    ASSERT_TRUE(hub_client::register_set_user(file(), "h", HubUser{"u1", "ann"}));
    ASSERT_TRUE(store_.set(hub_client::hub_credential_key("h", "u1"), token));
  }

  std::expected<platform::JsonText, std::string> send(const std::string& method, const std::string& path,
                                                      std::optional<QueryPairs> query = std::nullopt,
                                                      std::optional<Json> body = std::nullopt,
                                                      const std::string& hubId = "h") {
    hub_client::HubContext context{store_, resolver_, file()};
    return sendHubRequest(context, hubId, method, path, query, body);
  }

  fs::path folder_;
  keychain::MemoryCredentialStore store_;
  hub_client::FakeHostResolver resolver_;
  RecordingHub hub_;
};

TEST_F(HubRequestCommand, AnswersEveryStatusTheHubGivesWithItsText) {
  struct Case {
    std::string path, answer;
  } cases[] = {
      {"/v1/trees", R"({"status":200,"body":"{\"ok\":true}"})"},
      {"/v1/missing", R"({"status":404,"body":"{\"error\":{\"code\":\"no_tree\"}}"})"},
      {"/v1/broken", R"({"status":500,"body":""})"},
  };
  // The whole JSON text is compared, so field order counts, and the hub's body must stay an
  // escaped string instead of becoming nested JSON.
  for (const auto& c : cases) {
    auto answer = send("GET", c.path);
    ASSERT_TRUE(answer) << c.path << ": " << answer.error();
    EXPECT_EQ(answer->text, c.answer);
  }
  // Unlike a 404 or a 500, a redirect is an error and not an answer.
  EXPECT_EQ(send("GET", "/v1/moved").error(), "redirect: the hub answered with a redirect (302), which is not followed");
}

TEST_F(HubRequestCommand, SendsTheStoredTokenOnlyWhileSomeoneIsSignedIn) {
  // The register names no user yet, so this request must go out without an Authorization header.
  ASSERT_TRUE(send("POST", "/v1/trees", std::nullopt, Json{{"name", "Family"}}));
  signIn("secret-1");
  ASSERT_TRUE(send("PATCH", "/v1/trees/t1/shares/s1", std::nullopt, Json{{"right", "edit"}}));
  auto heard = hub_.heard();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].authorization, "");
  EXPECT_EQ(Json::parse(heard[0].body), (Json{{"name", "Family"}}));
  EXPECT_EQ(heard[1].method, "PATCH");
  EXPECT_EQ(heard[1].authorization, "Bearer secret-1");
  EXPECT_EQ(Json::parse(heard[1].body), (Json{{"right", "edit"}}));

  // Signed in but the token went missing from the store: the hub decides, without one.
  ASSERT_TRUE(store_.remove(hub_client::hub_credential_key("h", "u1")));
  ASSERT_TRUE(send("GET", "/v1/trees"));
  EXPECT_EQ(hub_.heard().back().authorization, "");
}

TEST_F(HubRequestCommand, PutsTheQueryPairsOnTheAddressInTheirOrder) {
  ASSERT_TRUE(send("GET", "/v1/trees/t1/pull"));
  // An empty list must give the same address as no list at all, without a trailing question mark.
  ASSERT_TRUE(send("GET", "/v1/trees/t1/pull", QueryPairs{}));
  ASSERT_TRUE(send("GET", "/v1/trees/t1/pull", QueryPairs{{"after", "5"}, {"offset", "2"}}));
  // The ampersand must become %26, or the value would split into a second pair; the space is sent
  // as a plus sign.
  ASSERT_TRUE(send("GET", "/v1/audit", QueryPairs{{"limit", "a&b c"}}));
  auto heard = hub_.heard();
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0].target, "/v1/trees/t1/pull");
  EXPECT_EQ(heard[1].target, heard[0].target);
  EXPECT_EQ(heard[2].target, "/v1/trees/t1/pull?after=5&offset=2");
  EXPECT_EQ(heard[3].target, "/v1/audit?limit=a%26b+c");
}

TEST_F(HubRequestCommand, RefusesBeforeAnythingReachesTheHub) {
  // With a token in place, the refusals below cannot be put down to a missing sign-in.
  signIn("secret-1");
  struct Case {
    std::string hubId, method, path, text;
  } cases[] = {
      {"nope", "GET", "/v1/trees", "not_registered: this hub is not registered on this device"},
      {"h", "TRACE", "/v1/trees", "refused: method TRACE is not allowed"},
      {"h", "GET", "/v2/trees", "refused: path /v2/trees is not allowed"},
      {"h", "GET", "/v1/trees/../../admin", "refused: path /v1/trees/../../admin is not allowed"},
      {"h", "GET", "/v1/trees?x=1", "refused: path /v1/trees?x=1 is not allowed"},
      {"h", "GET", "/v1/trees/%2E%2E/x", "refused: path /v1/trees/%2E%2E/x leaves the hub"},
  };
  // Each case departs from an acceptable call in one point: the hub id, the method or the path.
  for (const auto& c : cases) EXPECT_EQ(send(c.method, c.path, std::nullopt, std::nullopt, c.hubId).error(), c.text);

  store_.failWith("keychain: locked");
  EXPECT_EQ(send("GET", "/v1/trees").error(), "keychain: locked");
  // The store has to work again first, because failWith makes writes fail as well as reads.
  store_.failWith(std::nullopt);
  // The store checks only lengths, so it accepts this token. The line break would start a second
  // header line in the request, and the send is what must refuse it.
  ASSERT_TRUE(store_.set(hub_client::hub_credential_key("h", "u1"), "bad\r\nX-Evil: 1"));
  EXPECT_EQ(send("GET", "/v1/trees").error(), "refused: token not valid");
  // Covers all eight calls above: the six cases and the two with a failing store or a bad token.
  EXPECT_TRUE(hub_.heard().empty());
}

}  // namespace
}  // namespace verdalin::hub
