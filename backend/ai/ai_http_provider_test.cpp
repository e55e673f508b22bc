#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>

#include "ai_commands.hpp"
#include "backend/keychain/memory_credential_store.hpp"
#include "backend/net/test_authority.hpp"
#include "backend/net/tls_stand_in.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::ai {
namespace {

using platform::Json;

/// The providers' hosts, which the stand-in's certificate names.
constexpr const char* kProviderHosts = "DNS:api.anthropic.com,DNS:api.openai.com,DNS:generativelanguage.googleapis.com";

/// What the stand-in provider saw of one request.
struct Seen {
  std::string path;
  httplib::Headers headers;
  std::string body;
};

/// A provider's API over TLS on 127.0.0.1, with a certificate of the test authority.
class StandInProvider {
 public:
  explicit StandInProvider(const net::TestAuthority& authority) : tls_(authority) {
    tls_.server().Post(R"(/v1.*)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.path, req.headers, req.body});
      }
      res.set_content(R"({"id":"answer"})", "application/json");
    });
    tls_.start();
  }

  std::string address() const { return tls_.address(); }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<Seen> seen_;
  net::TlsStandIn tls_;  // last: it stops before what its handler uses goes
};

class ProviderRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.set("ai:anthropic", "sk-ant-STORED"));
    ASSERT_TRUE(store.set("ai:openai", "sk-proj-STORED"));
    ASSERT_TRUE(store.set("ai:google", "AIzaSTORED"));
    authority.writeAuthority(folder / "authority.pem");
    setProviderRouteForTests(provider.address(), folder / "authority.pem");
  }
  void TearDown() override { setProviderRouteForTests("", ""); }

  keychain::MemoryCredentialStore store;
  testing::ScratchFolder folder;
  net::TestAuthority authority{kProviderHosts};
  StandInProvider provider{authority};
};

struct ProviderCase {
  const char* name;
  Json request;
  std::string path;
  std::string keyHeader;
  std::string keyValue;
  bool versionHeader;
};

class ProviderKeyHeaders : public ProviderRequests, public ::testing::WithParamInterface<ProviderCase> {};

TEST_P(ProviderKeyHeaders, CarryTheStoredKeyToTheProvidersHostOnly) {
  const auto& c = GetParam();
  auto request = platform::FromJson<AiHttpRequest>::read(c.request);
  ASSERT_TRUE(request) << request.error();
  auto reply = ai_http(*request);
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, R"({"id":"answer"})");
  ASSERT_EQ(provider.seen().size(), 1u);
  auto seen = provider.seen().front();
  EXPECT_EQ(seen.path, c.path);
  EXPECT_EQ(Json::parse(seen.body), c.request.is_object() ? c.request["body"] : c.request[3]);
  EXPECT_EQ(seen.headers.find("content-type")->second, "application/json");
  EXPECT_EQ(seen.headers.count("anthropic-version"), c.versionHeader ? 1u : 0u);
  for (auto name : {"x-api-key", "authorization", "x-goog-api-key"}) {
    auto found = seen.headers.find(name);
    if (name == c.keyHeader) {
      ASSERT_NE(found, seen.headers.end()) << name;
      EXPECT_EQ(found->second, c.keyValue);
    } else {
      EXPECT_EQ(found, seen.headers.end()) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Providers, ProviderKeyHeaders,
    ::testing::Values(
        ProviderCase{"anthropicWithoutProviderField", {{"path", "/v1/messages"}, {"body", {{"max_tokens", 5}}}},
                     "/v1/messages", "x-api-key", "sk-ant-STORED", true},
        ProviderCase{"openai",
                     {{"provider", "openai"}, {"path", "/v1/responses"}, {"body", {{"input", "Hallo"}}}},
                     "/v1/responses", "authorization", "Bearer sk-proj-STORED", false},
        ProviderCase{"google",
                     Json::array({"google", nullptr, "/v1beta/models/gemini-2.5-flash:generateContent", {{"a", 1}}}),
                     "/v1beta/models/gemini-2.5-flash:generateContent", "x-goog-api-key", "AIzaSTORED", false},
        ProviderCase{"openaiByItsOwnHostAsEndpoint",
                     {{"provider", "openai"}, {"endpoint", "https://api.openai.com:443/ignored?x=1"},
                      {"path", "/v1/responses"}, {"body", nullptr}},
                     "/v1/responses", "authorization", "Bearer sk-proj-STORED", false}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(ProviderRequests, AHostWhoseCertificateIsNotTrustedGetsNothing) {
  net::TestAuthority stranger(kProviderHosts, "Another authority");
  stranger.writeAuthority(folder / "stranger.pem");
  setProviderRouteForTests(provider.address(), folder / "stranger.pem");
  auto reply = ai_http(AiHttpRequest{AiProvider::Anthropic, std::nullopt, "/v1/messages", Json::object()});
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().starts_with("network: SSL certificate problem")) << reply.error();
  EXPECT_EQ(reply.error().find("STORED"), std::string::npos);
  EXPECT_TRUE(provider.seen().empty());
}

}  // namespace
}  // namespace verdalin::ai
