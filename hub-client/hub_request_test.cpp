#include "hub_request.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend/keychain/memory_credential_store.hpp"
#include "backend/net/silent_port.hpp"
#include "backend/net/stand_in_proxy.hpp"
#include "backend/net/stand_in_server.hpp"
#include "fake_host_resolver.hpp"
#include "hub_credentials.hpp"
#include "hub_register.hpp"
#include "platform/core/log.hpp"

namespace verdalin::hub_client {
namespace {

using namespace std::chrono_literals;
using net::SilentPort;
namespace fs = std::filesystem;

// One recorded request. The target holds the path plus the query still encoded as the client sent
// it, so tests can compare the escaping itself.
struct Seen {
  std::string method, target, body;
  httplib::Headers headers;
};

/// A hub on loopback that answers by path and notes every request.
class StandInHub {
 public:
  // The cap should equal the client's answer limit, because the cap paths size their answers
  // around it.
  explicit StandInHub(std::size_t cap) {
    auto record = [this](const httplib::Request& req) {
      // Handlers run on the server's threads while the test reads from its own, so both sides take
      // the mutex.
      std::lock_guard lock(mutex_);
      auto target = req.path;
      // The query is cut from the raw target rather than rebuilt from the parsed parameters, which
      // would lose whether a space came as "+" or "%20".
      if (!req.params.empty()) target += "?" + req.target.substr(req.target.find('?') + 1);
      seen_.push_back({req.method, target, req.body, req.headers});
    };
    auto any = [this, record, cap](const httplib::Request& req, httplib::Response& res) {
      record(req);
      const auto& path = req.path;
      if (path == "/v1/missing") {
        res.status = 404;
        res.set_content("<html>gone</html>", "text/html");
      } else if (path == "/v1/empty") {
        res.status = 204;
      } else if (path == "/v1/moved" || path == "/v1/unchanged") {
        res.status = path == "/v1/moved" ? 301 : 304;
        // The address is given for both statuses, so a client that did follow it would leave a
        // request for /v1/elsewhere in the record.
        res.set_header("Location", "/v1/elsewhere");
      } else if (path == "/v1/at-cap" || path == "/v1/over-cap") {
        // One answer fits the cap exactly and the other is a single byte longer: 4096 and 4097
        // bytes with the cap used here.
        res.set_content(std::string(path == "/v1/at-cap" ? cap : cap + 1, 'x'), "text/plain");
      } else if (path == "/v1/over-cap-chunked") {
        // A chunked answer declares no length, so the client can notice the excess only while
        // reading. With a cap of 4096 each piece has 1025 bytes; after four of them the offset is
        // 4100, past the cap, and the answer ends.
        res.set_chunked_content_provider("text/plain", [cap](std::size_t offset, httplib::DataSink& sink) {
          if (offset > cap) {
            sink.done();
            return true;
          }
          std::string piece(cap / 4 + 1, 'y');
          return sink.write(piece.data(), piece.size());
        });
      } else if (path == "/v1/not-text") {
        // The byte C3 opens a two-byte UTF-8 sequence, but 28 cannot continue it, so the body is
        // not valid UTF-8.
        res.set_content("ok \xC3\x28", "text/plain");
      } else if (path == "/v1/slow-body") {
        // One byte arrives about every 300 ms, so the connection is never quiet for a full second,
        // yet the answer takes far longer than the 1 s limit.
        res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
          // Returning false breaks the answer off. Checking the flag before each sleep keeps a
          // running handler from holding up the end of the test for long.
          if (stopping_ || offset > 100) return false;
          std::this_thread::sleep_for(300ms);
          return sink.write("z", 1);
        });
      } else {
        res.set_content("{\"ok\":true}", "application/json");
      }
    };
    http_.server().Get(".*", any);
    http_.server().Post(".*", any);
    http_.server().Put(".*", any);
    http_.server().Patch(".*", any);
    http_.server().Delete(".*", any);
    http_.start();
  }
  // The destructor body runs before any member is destroyed, so the slow handler sees the flag
  // while the server is still shutting down.
  ~StandInHub() { stopping_ = true; }
  int port() const { return http_.port(); }
  // Returns a copy made under the lock; the caller can walk through it while further requests come
  // in.
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::atomic<bool> stopping_{false};
  net::HttpStandIn http_;  // last: it stops before what its handler uses goes
};

constexpr std::size_t kSmallCap = 4096;

class HubRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time in separate processes
    // out of each other's folders.
    folder_ = fs::temp_directory_path() / ("hub-request-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by an aborted run is cleared before the test
    // starts.
    fs::remove_all(folder_);
    resolver_.names["hub.test"] = std::vector<std::string>{"127.0.0.1"};
    // This name has a loopback address and a public one. The refusal test expects plain http to be
    // turned down for it, so one public address among the answers is enough.
    resolver_.names["public.test"] = std::vector<std::string>{"127.0.0.1", "203.0.113.5"};
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Sets a small cap and a short time limit, so the tests reach both limits with little data and
  // in about a second.
  HubContext context() {
    HubContext made{store_, resolver_, folder_ / "hubs.json"};
    made.answerCap = kSmallCap;
    made.requestTimeout = 1s;
    return made;
  }
  HubEntry entry(std::string host = "hub.test") const {
    return HubEntry{"http://" + host + ":" + std::to_string(hub_.port()) + "/", "Hub", std::nullopt};
  }
  std::expected<HubReply, std::string> send(std::string_view method, std::string_view path,
                                            std::optional<std::string> token = std::nullopt,
                                            std::optional<platform::Json> body = std::nullopt, QueryPairs query = {}) {
    return hub_request_send(context(), entry(), method, path, query, token, body);
  }

  fs::path folder_;
  keychain::MemoryCredentialStore store_;
  FakeHostResolver resolver_;
  StandInHub hub_{kSmallCap};
};

TEST_F(HubRequestTest, SendsTheCallOnAConnectionPinnedToTheCheckedAddress) {
  // The keys are given out of order at both levels, and the hub must receive them sorted. In the
  // query the space becomes "+", the "&" becomes "%26", and the empty value still leaves "n=".
  auto reply = send("PUT", "/v1/trees/t1", "secret-token", platform::Json::parse(R"({"b":1,"a":{"d":2,"c":3}})"),
                    {{"q", "a b&c"}, {"n", ""}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "{\"ok\":true}");
  auto seen = hub_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "PUT");
  EXPECT_EQ(seen[0].target, "/v1/trees/t1?q=a+b%26c&n=");
  EXPECT_EQ(seen[0].body, R"({"a":{"c":3,"d":2},"b":1})");
  auto header = [&](const char* name) {
    auto found = seen[0].headers.find(name);
    // A missing header reads as "(none)", which lets the same helper check that no User-Agent was
    // sent.
    return found == seen[0].headers.end() ? std::string("(none)") : found->second;
  };
  EXPECT_EQ(header("Authorization"), "Bearer secret-token");
  EXPECT_EQ(header("Content-Type"), "application/json");
  EXPECT_EQ(header("User-Agent"), "(none)");
}

TEST_F(HubRequestTest, GoesStraightToTheCheckedAddressWhateverProxyTheEnvironmentNames) {
  net::StandInProxy proxy;
  auto reply = send("GET", "/v1/trees", "secret-token");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "{\"ok\":true}");
  // Both counts matter: the hub heard the request once and the proxy was not used, so the answer
  // cannot have come by way of the proxy.
  EXPECT_EQ(hub_.seen().size(), 1u);
  EXPECT_EQ(proxy.used(), 0);
}

TEST_F(HubRequestTest, AnswersEveryStatusButRedirectsAsItCame) {
  EXPECT_EQ(send("GET", "/v1/missing")->status, 404);
  EXPECT_EQ(send("GET", "/v1/missing")->body, "<html>gone</html>");
  auto empty = send("DELETE", "/v1/empty");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 204);
  EXPECT_EQ(empty->body, "");
  // 304 is refused like 301, although it is no redirect to another address, so the whole 3xx
  // outcome is tested with two quite different members.
  for (int status : {301, 304}) {
    auto redirected = send("GET", status == 301 ? "/v1/moved" : "/v1/unchanged");
    ASSERT_FALSE(redirected);
    EXPECT_EQ(redirected.error(),
              "redirect: the hub answered with a redirect (" + std::to_string(status) + "), which is not followed");
  }
  for (const auto& seen : hub_.seen()) EXPECT_NE(seen.target, "/v1/elsewhere");
}

TEST_F(HubRequestTest, WithoutABodyNothingDeclaresOne) {
  // A JSON null body counts as no body: the POST must arrive without content and without a
  // Content-Type, just as the GET that passes none.
  ASSERT_TRUE(send("POST", "/v1/logout", std::nullopt, platform::Json(nullptr)));
  ASSERT_TRUE(send("GET", "/v1/trees"));
  for (const auto& seen : hub_.seen()) {
    EXPECT_EQ(seen.body, "");
    EXPECT_EQ(seen.headers.count("Content-Type"), 0u);
    EXPECT_EQ(seen.headers.count("Authorization"), 0u);
  }
}

TEST_F(HubRequestTest, RefusesBeforeSendingAnything) {
  HubEntry damaged{"not an address", "Hub", std::nullopt};
  // The calls run while the array is being built, so all replies exist before the first is
  // checked. The token with a zero byte is built with an explicit length of 6, since a plain
  // literal would end at "tok".
  struct Case {
    std::expected<HubReply, std::string> reply;
    std::string text;
  } cases[] = {
      {send("get", "/v1/trees"), "refused: method get is not allowed"},
      {send("HEAD", "/v1/trees"), "refused: method HEAD is not allowed"},
      {send("GET", "/v1/../admin"), "refused: path /v1/../admin is not allowed"},
      {send("GET", "/v1/%2e%2e/admin"), "refused: path /v1/%2e%2e/admin leaves the hub"},
      {send("GET", "/v1/a@evil.test/"), "refused: path /v1/a@evil.test/ is not allowed"},
      {send("GET", "/v1/trees", std::string("tok\r\nX-Evil: 1")), "refused: token not valid"},
      {send("POST", "/v1/trees", std::string("tok\0en", 6), platform::Json::object()), "refused: token not valid"},
      {send("POST", "/v1/trees", std::nullopt, platform::Json("\xFF")), "refused: body not valid"},
      {hub_request_send(context(), damaged, "GET", "/v1/trees", {}, std::nullopt, std::nullopt),
       "hub register is damaged"},
      {hub_request_send(context(), entry("public.test"), "GET", "/v1/trees", {}, std::nullopt, std::nullopt),
       "refused: http:// is only allowed inside your own network; public.test is a public address, use https://"},
      // The earliest step wins: the lookup fails before the method is judged.
      {hub_request_send(context(), entry("nowhere.test"), "HEAD", "/v1/trees", {}, std::nullopt, std::nullopt),
       "network: nowhere.test cannot be found (unknown name)"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.reply) << c.text;
    EXPECT_EQ(c.reply.error(), c.text);
  }
  // Proves that the refusals above happened before anything was sent. It has to come before the
  // next call, which does reach the hub.
  EXPECT_TRUE(hub_.seen().empty());
  // A tab is the control character a token may hold, unlike the line breaks and the zero byte
  // refused above.
  EXPECT_TRUE(send("GET", "/v1/trees", std::string("tok\twith tab")));
}

TEST_F(HubRequestTest, HoldsTheAnswerToItsCap) {
  auto atCap = send("GET", "/v1/at-cap");
  ASSERT_TRUE(atCap) << atCap.error();
  EXPECT_EQ(atCap->body.size(), kSmallCap);
  // The same error is expected whether the excess shows in the declared length or only as the
  // pieces arrive.
  EXPECT_EQ(send("GET", "/v1/over-cap").error(), "too_large: the hub's answer is too large");
  EXPECT_EQ(send("GET", "/v1/over-cap-chunked").error(), "too_large: the hub's answer is too large");
  EXPECT_EQ(send("GET", "/v1/not-text").error(), "network: the hub's answer is not text");
}

TEST_F(HubRequestTest, GivesUpAtTheTimeLimitAndWhenNobodyListens) {
  // Connecting here leads to no answer, so the request has to run into the time limit.
  SilentPort silent;
  HubEntry quiet{"http://127.0.0.1:" + std::to_string(silent.port()) + "/", "Quiet", std::nullopt};
  EXPECT_EQ(hub_request_send(context(), quiet, "GET", "/v1/trees", {}, std::nullopt, std::nullopt).error(),
            "timeout: the hub did not answer within 1 s");
  // The limit covers the whole answer: bytes keep coming every 300 ms, and the request still ends
  // after 1 s.
  EXPECT_EQ(send("GET", "/v1/slow-body").error(), "timeout: the hub did not answer within 1 s");

  int closedPort = 0;
  {
    // Takes a port and gives it up at the end of the block, which leaves a number where nobody
    // listens. The failure is then an immediate refusal and not a timeout.
    SilentPort gone;
    closedPort = gone.port();
  }
  HubEntry closed{"http://127.0.0.1:" + std::to_string(closedPort) + "/", "Closed", std::nullopt};
  EXPECT_EQ(hub_request_send(context(), closed, "GET", "/v1/trees", {}, std::nullopt, std::nullopt).error(),
            "network: the hub cannot be reached");
}

TEST(HubRedaction, ReplacesEveryOccurrenceFromTheLeft) {
  EXPECT_EQ(redact_secret("a tok b tok", std::string("tok")), "a [redacted] b [redacted]");
  // Matches do not overlap: the first two letters are replaced and the search goes on after them,
  // leaving one "a".
  EXPECT_EQ(redact_secret("aaa", std::string("aa")), "[redacted]a");
  // An empty secret would match at every position, so it must leave the text as it is.
  EXPECT_EQ(redact_secret("text", std::string()), "text");
  EXPECT_EQ(redact_secret("text", std::nullopt), "text");
}

TEST_F(HubRequestTest, TheWarnLineNeverHoldsTheToken) {
  auto log = folder_ / "log" / "verdalin.log";
  fs::create_directories(log.parent_path());
  // Opened before the request, since the warn line is written while the request fails.
  platform::openLogFile(log);
  // A token that is also part of every failure text.
  auto failed = send("GET", "/v1/moved", std::string("redirect"));
  ASSERT_FALSE(failed);
  // The token occurs in the error's kind and in its message, and both places must be replaced.
  EXPECT_EQ(failed.error(), "[redacted]: the hub answered with a [redacted] (301), which is not followed");
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[verdalin_hub_client::request][WARN] hub request failed: [redacted]: the hub"),
            std::string::npos)
      << text.str();
  // The unredacted text would begin with "redirect:", so its absence shows that the log did not
  // get the raw error.
  EXPECT_EQ(text.str().find("redirect:"), std::string::npos);
}

TEST_F(HubRequestTest, LogoutEndsTheSessionHereWhetherOrNotTheHubHeardOfIt) {
  auto ctx = context();
  auto file = ctx.registerPath;
  auto withUser = entry();
  withUser.user = HubUser{"u1", "ann"};
  // The token is stored under a key made from the register id and the user id; both must match the
  // entry for logout to find it.
  auto key = hub_credential_key("h", "u1");

  ASSERT_TRUE(register_insert_entry(file, "h", withUser));
  store_.set(key, "tok");
  // A complete logout: the hub gets a POST with the token, then the token is gone from the store
  // and the user from the register.
  ASSERT_TRUE(hub_logout_session(ctx, "h"));
  EXPECT_FALSE(register_entry(file, "h")->user);
  EXPECT_TRUE(store_.secrets().empty());
  ASSERT_EQ(hub_.seen().size(), 1u);
  EXPECT_EQ(hub_.seen()[0].method, "POST");
  EXPECT_EQ(hub_.seen()[0].target, "/v1/logout");
  EXPECT_EQ(hub_.seen()[0].headers.find("Authorization")->second, "Bearer tok");

  // Nobody signed in: nothing is touched, not even the store.
  auto reads = store_.reads();
  ASSERT_TRUE(hub_logout_session(ctx, "h"));
  // The count of reads is unchanged, so a missing user ends the logout before the store is asked
  // for a token.
  EXPECT_EQ(store_.reads(), reads);

  // No token: nothing is sent, the user is cleared.
  ASSERT_TRUE(register_set_user(file, "h", HubUser{"u1", "ann"}));
  ASSERT_TRUE(hub_logout_session(ctx, "h"));
  EXPECT_FALSE(register_entry(file, "h")->user);
  // The count is still 1 from the first logout, so this one sent no request.
  EXPECT_EQ(hub_.seen().size(), 1u);

  // A hub that cannot be reached: the session still ends here.
  int closedPort = 0;
  {
    SilentPort gone;
    closedPort = gone.port();
  }
  HubEntry unreachable{"http://127.0.0.1:" + std::to_string(closedPort) + "/", "Gone", HubUser{"u1", "ann"}};
  ASSERT_TRUE(register_insert_entry(file, "h", unreachable));
  // The first logout removed the token, so it is set again; without it no request would be tried
  // and the closed port would go untested.
  store_.set(key, "tok");
  ASSERT_TRUE(hub_logout_session(ctx, "h"));
  EXPECT_FALSE(register_entry(file, "h")->user);
  EXPECT_TRUE(store_.secrets().empty());

  // A store that fails keeps the user in the register.
  ASSERT_TRUE(register_set_user(file, "h", HubUser{"u1", "ann"}));
  store_.failWith("keychain: locked");
  // The store's error comes back as it is, and the user stays in the register, so the entry does
  // not claim a logout that left the token behind.
  EXPECT_EQ(hub_logout_session(ctx, "h").error(), "keychain: locked");
  EXPECT_TRUE(register_entry(file, "h")->user);
  EXPECT_EQ(hub_logout_session(ctx, "unknown").error(), kNotRegistered);
}

}  // namespace
}  // namespace verdalin::hub_client
