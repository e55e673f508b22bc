#include "hub_accounts.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <fstream>
#include <mutex>

#include "backend/keychain/memory_credential_store.hpp"
#include "backend/net/stand_in_server.hpp"
#include "hub-client/fake_host_resolver.hpp"
#include "hub-client/hub_credentials.hpp"

namespace verdalin::hub {
namespace {

using namespace std::chrono_literals;
using hub_client::HubEntry;
using hub_client::HubUser;
using platform::Json;
namespace fs = std::filesystem;

/// A hub on loopback whose login answers what the test sets, noting each request body.
class LoginHub {
 public:
  LoginHub() {
    auto answer = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      paths_.push_back(req.path);
      bodies_.push_back(req.body);
      res.status = status_;
      res.set_content(body_, "application/json");
    };
    http_.server().Post(".*", answer);
    http_.start();
  }
  void answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  std::string url() const { return "http://" + http_.address() + "/"; }
  std::vector<std::string> paths() {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  std::vector<std::string> bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::vector<std::string> paths_, bodies_;
  net::HttpStandIn http_;  // last: it stops before what its handler uses goes
};

class HubAccounts : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("hub-accounts-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    ASSERT_TRUE(hub_client::register_insert_entry(file(), "h", HubEntry{hub_.url(), "Hub", std::nullopt}));
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path file() const { return folder_ / "hubs.json"; }
  hub_client::HubContext context() { return {store_, resolver_, file()}; }

  fs::path folder_;
  keychain::MemoryCredentialStore store_;
  hub_client::FakeHostResolver resolver_;
  LoginHub hub_;
};

TEST_F(HubAccounts, SigningInKeepsTheTokenInTheStoreAndTheAccountInTheRegister) {
  hub_.answer(200, R"({"token":"t1","user":{"id":"u1","username":"ann"}})");
  auto user = login(context(), "h", "login", Json{{"username", "ann"}, {"password", "pw"}, {"code", "c"}});
  ASSERT_TRUE(user) << user.error();
  EXPECT_EQ(*user, (HubUser{"u1", "ann"}));
  EXPECT_EQ(hub_.paths().back(), "/v1/login");
  EXPECT_EQ(Json::parse(hub_.bodies().back()), (Json{{"username", "ann"}, {"password", "pw"}, {"deviceName", "Verdalin"}}));
  EXPECT_EQ(store_.secrets(), (std::map<std::string, std::string>{{"hub:h:u1", "t1"}}));
  EXPECT_EQ(hub_client::register_entry(file(), "h")->user, (HubUser{"u1", "ann"}));
  std::ifstream in(file());
  std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved.find("t1"), std::string::npos);

  // Another account replaces the first and its token; no user name signs in with an empty one.
  hub_.answer(200, R"({"token":"t2","user":{"id":"u2"}})");
  ASSERT_TRUE(login(context(), "h", "redeem", Json{{"username", "bob"}, {"password", "pw"}, {"deviceName", "Laptop"}}));
  EXPECT_EQ(hub_.paths().back(), "/v1/invites/redeem");
  EXPECT_EQ(Json::parse(hub_.bodies().back())["code"], "");
  EXPECT_EQ(store_.secrets(), (std::map<std::string, std::string>{{"hub:h:u2", "t2"}}));
  EXPECT_EQ(hub_client::register_entry(file(), "h")->user, (HubUser{"u2", ""}));

  auto list = listJson(context());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->text, "[{\"hubId\":\"h\",\"url\":\"" + hub_.url() +
                      "\",\"name\":\"Hub\",\"linked\":true,\"user\":{\"id\":\"u2\",\"username\":\"\"}}]");
}

TEST_F(HubAccounts, ALoginTheHubRefusesOrAnswersBadlyStoresNothing) {
  struct Case {
    int status;
    std::string body, text;
  } cases[] = {
      {401, R"({"error":{"code":"credentials"}})", "hub_credentials: the hub answered 401"},
      {500, "oops", "hub_server: the hub answered 500"},
      {200, "not json", "hub_server: no token in the answer"},
      {200, R"({"token":"t","user":{"username":"x"}})", "hub_server: no account in the answer"},
  };
  for (const auto& c : cases) {
    hub_.answer(c.status, c.body);
    auto user = login(context(), "h", "setup", Json{{"username", "a"}, {"password", "b"}});
    ASSERT_FALSE(user) << c.body;
    EXPECT_EQ(user.error(), c.text);
  }
  EXPECT_EQ(hub_.paths().back(), "/v1/setup");
  EXPECT_TRUE(store_.secrets().empty());
  EXPECT_FALSE(hub_client::register_entry(file(), "h")->user);
  EXPECT_FALSE(login(context(), "h", "login", Json{{"username", "a"}}));
  EXPECT_EQ(login(context(), "nope", "login", Json{{"username", "a"}, {"password", "b"}}).error(),
            hub_client::kNotRegistered);
}

TEST_F(HubAccounts, RegisteringAsksOnceAndKeepsAHubAlreadyKnown) {
  resolver_.names["hub.test"] = std::vector<std::string>{"203.0.113.5"};
  std::vector<std::string> asked;
  bool accept = false;
  Confirm confirm = [&](const std::string& message) -> std::expected<bool, std::string> {
    asked.push_back(message);
    return accept;
  };
  std::string confirmText;
  for (int i = 0; i < 600; ++i) confirmText += "\xC3\xA9";
  auto cancelled = registerHub(context(), "https://hub.test/base", "  Family  ", confirmText, confirm);
  EXPECT_EQ(cancelled.error(), "cancelled: the address was not confirmed");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], confirmText.substr(0, 1000) + "\n\nhttps://hub.test/base/");

  accept = true;
  auto added = registerHub(context(), "https://hub.test/base", "  Family  ", "Add?", confirm);
  ASSERT_TRUE(added) << added.error();
  auto hubId = Json::parse(added->text)["hubId"].get<std::string>();
  EXPECT_EQ(added->text, "{\"hubId\":\"" + hubId + "\",\"url\":\"https://hub.test/base/\"}");
  EXPECT_EQ(hub_client::register_entry(file(), hubId)->name, "Family");

  auto again = registerHub(context(), "https://HUB.test/base/", "Other", "Add?", confirm);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->text, added->text);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(hub_client::register_entry(file(), hubId)->name, "Family");
  EXPECT_EQ(registerHub(context(), "http://hub.test/", "", "Add?", confirm).error(),
            "refused: http:// is only allowed inside your own network; hub.test is a public address, use https://");
}

TEST_F(HubAccounts, ForgettingSignsOutFirstAndKeepsTheHubWhenThatFails) {
  ASSERT_TRUE(hub_client::register_set_user(file(), "h", HubUser{"u1", "ann"}));
  store_.set(hub_client::hub_credential_key("h", "u1"), "t1");
  store_.failWith("keychain: locked");
  EXPECT_EQ(forget(context(), "h").error(), "keychain: locked");
  EXPECT_TRUE(hub_client::register_entry(file(), "h"));
  store_.failWith(std::nullopt);
  ASSERT_TRUE(forget(context(), "h"));
  EXPECT_EQ(hub_.paths().back(), "/v1/logout");
  EXPECT_TRUE(store_.secrets().empty());
  EXPECT_EQ(hub_client::register_entry(file(), "h").error(), hub_client::kNotRegistered);
  EXPECT_TRUE(forget(context(), "unknown"));
}

}  // namespace
}  // namespace verdalin::hub
