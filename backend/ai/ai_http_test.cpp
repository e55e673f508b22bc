#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "ai_commands.hpp"
#include "backend/keychain/memory_credential_store.hpp"
#include "backend/net/silent_port.hpp"
#include "backend/net/stand_in_proxy.hpp"
#include "backend/net/stand_in_server.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::ai {
namespace {

using namespace std::chrono_literals;
using net::SilentPort;
using platform::Json;

/// What the stand-in server saw of one request.
struct Seen {
  std::string method;
  std::string path;
  httplib::Headers headers;
  std::string body;
};

/// A local AI server on 127.0.0.1 answering whatever status the path asks for.
class LocalServer {
 public:
  LocalServer() {
    http_.server().Post(R"(/v1/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.status = std::stoi(req.matches[1]);
      if (res.status == 302) res.set_header("Location", "/v1/followed");
      res.set_content(R"({"status":")" + std::string(req.matches[1]) + R"("})", "application/json");
    });
    http_.server().Post("/v1/followed", [this](const httplib::Request& req, httplib::Response&) { record(req); });
    http_.server().Post("/v1/latin1", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content("caf\xE9 \xF0\x9F\x98\x80 ok", "text/plain; charset=utf-8");
    });
    http_.server().Post("/v1/slow-body", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_chunked_content_provider("application/json", [this](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write("{\"partial\":", 11);
        for (int i = 0; i < 500 && !stopping_; ++i) std::this_thread::sleep_for(20ms);
        sink.done();
        return true;
      });
    });
    http_.server().Post("/v1/endless", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        static const std::string mebibyte(1 << 20, 'x');
        if (stopping_ || offset > 2 * kAiAnswerCap) return false;
        return sink.write(mebibyte.data(), mebibyte.size());
      });
    });
    http_.start();
  }
  ~LocalServer() { stopping_ = true; }

  std::string endpoint() const { return "http://" + http_.address(); }
  int port() const { return http_.port(); }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    seen_.push_back({req.method, req.path, req.headers, req.body});
  }

  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::atomic<bool> stopping_{false};
  net::HttpStandIn http_;  // last: it stops before what its handlers use goes
};

class AiHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.set("ai:openai", "sk-proj-STORED"));
    ASSERT_TRUE(store.set("ai:anthropic", "sk-ant-STORED"));
    ASSERT_TRUE(store.set("ai:google", "AIzaSTORED"));
  }
  void TearDown() override {
    setAiTimeLimitForTests(0ms);
    setProviderRouteForTests("", "");
  }

  static AiHttpRequest request(AiProvider provider, std::optional<std::string> endpoint, std::string path,
                               Json body = Json::object()) {
    return AiHttpRequest{provider, std::move(endpoint), std::move(path), std::move(body)};
  }

  keychain::MemoryCredentialStore store;
};

TEST_F(AiHttp, ALocalTargetGetsTheRequestWithoutAnyKey) {
  LocalServer server;
  for (auto provider : {AiProvider::OpenAi, AiProvider::Anthropic}) {
    Json body = {{"model", "local"}, {"input", "Hallo \u00e9"}};
    auto reply = ai_http(request(provider, server.endpoint(), "/v1/status/200", body));
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, R"({"status":"200"})");
    auto seen = server.seen().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/v1/status/200");
    EXPECT_EQ(Json::parse(seen.body), body);
    EXPECT_EQ(seen.headers.find("content-type")->second, "application/json");
    EXPECT_EQ(seen.headers.find("anthropic-version")->second, "2023-06-01");
    for (auto name : {"x-api-key", "authorization", "x-goog-api-key"}) EXPECT_EQ(seen.headers.count(name), 0u) << name;
    for (const auto& [name, value] : seen.headers) EXPECT_EQ(value.find("STORED"), std::string::npos) << name;
  }
  EXPECT_EQ(store.reads(), 0) << "a local target reads no key";
}

TEST_F(AiHttp, ALocalTargetNeedsNoStoredKey) {
  LocalServer server;
  ASSERT_TRUE(store.remove("ai:openai"));
  auto reply = ai_http(request(AiProvider::OpenAi, "http://localhost:" + std::to_string(server.port()), "/v1/status/200"));
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->status, 200);
}

TEST_F(AiHttp, ALocalTargetIsReachedDirectlyWhateverProxyTheEnvironmentNames) {
  LocalServer server;
  net::StandInProxy proxy;
  auto reply = ai_http(request(AiProvider::OpenAi, server.endpoint(), "/v1/status/200"));
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(server.seen().size(), 1u);
  EXPECT_EQ(proxy.used(), 0);
}

TEST_F(AiHttp, EveryStatusIsAnAnswerAndRedirectsAreNotFollowed) {
  LocalServer server;
  for (long status : {429L, 500L, 404L, 302L}) {
    auto reply = ai_http(request(AiProvider::OpenAi, server.endpoint(), "/v1/status/" + std::to_string(status)));
    ASSERT_TRUE(reply) << status << ": " << reply.error();
    EXPECT_EQ(reply->status, status);
    EXPECT_EQ(reply->body, R"({"status":")" + std::to_string(status) + R"("})");
  }
  for (const auto& seen : server.seen()) EXPECT_NE(seen.path, "/v1/followed") << "the redirect was followed";
  EXPECT_EQ(server.seen().size(), 4u);
}

TEST_F(AiHttp, TheAnswerIsReadAsUtf8WithReplacementCharacters) {
  LocalServer server;
  auto reply = ai_http(request(AiProvider::Anthropic, server.endpoint(), "/v1/latin1"));
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->body, "caf\uFFFD \U0001F600 ok");
  EXPECT_EQ(Json(*reply).dump(), Json({{"status", 200}, {"body", "caf\uFFFD \U0001F600 ok"}}).dump());
}

TEST_F(AiHttp, NoAnswerInTimeIsATimeoutAndIsLogged) {
  testing::ScratchFolder folder;
  platform::openLogFile(folder.path() / "Verdalin.log");
  SilentPort silent;
  setAiTimeLimitForTests(300ms);
  auto reply = ai_http(request(AiProvider::OpenAi, "http://127.0.0.1:" + std::to_string(silent.port()), "/v1/responses"));
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "timeout: no answer within 60 s");
  std::ifstream log(folder.path() / "Verdalin.log");
  std::stringstream lines;
  lines << log.rdbuf();
  EXPECT_NE(lines.str().find("[verdalin_lib::ai][WARN] ai_http failed: timeout: no answer within 60 s\n"),
            std::string::npos)
      << lines.str();
}

TEST_F(AiHttp, ABodyStillArrivingAtTheLimitIsANetworkFailure) {
  LocalServer server;
  setAiTimeLimitForTests(1500ms);  // the head comes at once; the rest of the body not within 10 s
  auto reply = ai_http(request(AiProvider::OpenAi, server.endpoint(), "/v1/slow-body"));
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().starts_with("network: ")) << reply.error();
}

TEST_F(AiHttp, AnAnswerPastTheCapIsANetworkFailure) {
  LocalServer server;
  auto reply = ai_http(request(AiProvider::OpenAi, server.endpoint(), "/v1/endless"));
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "network: the answer is larger than 64 MiB");
}

TEST_F(AiHttp, AClosedLocalPortIsANetworkFailure) {
  int port;
  {
    SilentPort closed;
    port = closed.port();
  }
  auto reply = ai_http(request(AiProvider::OpenAi, "http://127.0.0.1:" + std::to_string(port), "/v1/responses"));
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().starts_with("network: ")) << reply.error();
}

TEST_F(AiHttp, AProviderTargetWithoutAStoredKeySendsNothing) {
  SilentPort provider;
  setProviderRouteForTests("127.0.0.1:" + std::to_string(provider.port()), "");
  ASSERT_TRUE(store.remove("ai:google"));
  auto reply = ai_http(request(AiProvider::Google, std::nullopt, "/v1beta/models/m:generateContent"));
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "no_key: no API key stored");
  EXPECT_FALSE(provider.wasReached());
}

TEST_F(AiHttp, ARefusedTargetReadsNoKeyAndSendsNothing) {
  for (auto [endpoint, path] : std::vector<std::pair<std::string, std::string>>{
           {"http://10.0.0.1:8080", "/v1/responses"}, {"http://localhost:1", "/v1/../x"}}) {
    auto reply = ai_http(request(AiProvider::OpenAi, endpoint, path));
    ASSERT_FALSE(reply);
    EXPECT_TRUE(reply.error().starts_with("host_refused: ")) << reply.error();
  }
  EXPECT_EQ(store.reads(), 0);
}

}  // namespace
}  // namespace verdalin::ai
