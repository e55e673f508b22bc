#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "ai_commands.hpp"
#include "backend/db/scratch_folder.hpp"
#include "hub-client/memory_credential_store.hpp"

namespace verdalin::ai {
namespace {

using namespace std::chrono_literals;
using platform::Json;

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  ASSERT_NE(extension, nullptr) << value;
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

/// A certificate authority of its own, and a server certificate it signed for the
/// providers' hosts: the test's stand-in for the public ones.
struct TestAuthority {
  Key caKey{EVP_EC_gen("P-256")};
  Certificate ca{X509_new()};
  Key serverKey{EVP_EC_gen("P-256")};
  Certificate server{X509_new()};

  explicit TestAuthority(const char* name = "Verdalin test authority") {
    ERR_clear_error();  // what earlier handshakes on this thread left behind
    fill(ca.get(), caKey.get(), name, ca.get());
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    X509_sign(ca.get(), caKey.get(), EVP_sha256());
    fill(server.get(), serverKey.get(), "api.anthropic.com", ca.get());
    addExtension(server.get(), ca.get(), NID_subject_alt_name,
                 "DNS:api.anthropic.com,DNS:api.openai.com,DNS:generativelanguage.googleapis.com");
    X509_sign(server.get(), caKey.get(), EVP_sha256());
    while (auto error = ERR_get_error()) ADD_FAILURE() << ERR_error_string(error, nullptr);
  }

  static void fill(X509* certificate, EVP_PKEY* key, const char* commonName, X509* issuer) {
    static long serial = 1;
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer));
  }

  void writeAuthority(const std::string& file) const {
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    PEM_write_X509(out, ca.get());
    std::fclose(out);
  }
};

/// What the stand-in provider saw of one request.
struct Seen {
  std::string path;
  httplib::Headers headers;
  std::string body;
};

/// A provider's API over TLS on 127.0.0.1, with a certificate of the test authority.
class StandInProvider {
 public:
  explicit StandInProvider(const TestAuthority& authority) : server_(authority.server.get(), authority.serverKey.get()) {
    server_.Post(R"(/v1.*)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.path, req.headers, req.body});
      }
      res.set_content(R"({"id":"answer"})", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(5ms);
  }
  ~StandInProvider() {
    server_.stop();
    thread_.join();
  }

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Seen> seen_;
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

  hub_client::MemoryCredentialStore store;
  testing::ScratchFolder folder;
  TestAuthority authority;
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
  TestAuthority stranger("Another authority");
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
