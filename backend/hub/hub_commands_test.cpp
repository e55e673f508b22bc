/*
 * Sends hub commands by name through a TestApp and compares the answers as plain text. One helper
 * folds the possible results (written JSON, a JSON value, an error) into a string, so a check
 * reads the same for each. No hub is registered, so the calls run up to the hub lookup and show
 * what is decided before it: argument parsing, path and name checks, and the bandwidth limit,
 * which is state of the whole process.
 */
#include <gtest/gtest.h>

#include "backend/app/test_app.hpp"
#include "backend/keychain/memory_credential_store.hpp"
#include "hub-client/bandwidth_limiter.hpp"

namespace verdalin::hub {
namespace {

using app::errorOf;
using platform::Json;

/// The account commands as the page calls them, through the real dispatcher.
class HubCommands : public ::testing::Test {
 protected:
  // Tries the two success forms first and takes what is left as an error. A command that answers
  // no value therefore reads as "null".
  std::string text(const std::string& command, Json args = Json::object()) {
    auto result = test.call(command, std::move(args));
    if (auto* written = std::get_if<platform::JsonText>(&result)) return written->text;
    if (auto* json = std::get_if<Json>(&result)) return json->dump();
    return errorOf(result);
  }

  keychain::MemoryCredentialStore store;
  app::TestApp test;
};

TEST_F(HubCommands, AnswerFromTheRegisterInTheAppDataFolder) {
  EXPECT_EQ(text("hub_list"), "[]");
  EXPECT_EQ(text("hub_status", {{"hubId", "h"}}), "not_registered: this hub is not registered on this device");
  EXPECT_EQ(text("hub_logout", {{"hubId", "h"}}), "not_registered: this hub is not registered on this device");
  // Forgetting an unknown hub succeeds, where status and logout report it.
  EXPECT_EQ(text("hub_forget", {{"hubId", "h"}}), "null");
  EXPECT_NE(text("hub_login", {{"hubId", "h"}, {"kind", "steal"}, {"fields", Json::object()}}).find("unknown variant"),
            std::string::npos);
}

TEST_F(HubCommands, ARequestReadsItsArgumentsBeforeLookingForTheHub) {
  Json request{{"hubId", "h"}, {"method", "GET"}, {"path", "/v1/trees"}, {"query", nullptr}, {"body", nullptr}};
  EXPECT_EQ(text("hub_request", request), "not_registered: this hub is not registered on this device");
  // An absent query or body counts the same as a null one: both calls get as far as the hub
  // lookup.
  request.erase("query");
  request.erase("body");
  EXPECT_EQ(text("hub_request", request), "not_registered: this hub is not registered on this device");
  // A query entry must be a pair of texts. One element alone, or the number 5 as the value, fails
  // on the argument, although the hub is unknown too.
  request["query"] = Json::array({Json::array({"after"})});
  EXPECT_EQ(text("hub_request", request).rfind("invalid args `query` for command `hub_request`", 0), 0u);
  request["query"] = Json::array({Json::array({"after", 5})});
  EXPECT_EQ(text("hub_request", request).rfind("invalid args `query` for command `hub_request`", 0), 0u);
}

TEST_F(HubCommands, MediaCommandsAnswerThroughTheDispatcher) {
  // A name that is no media name answers no hash before the tree folder is looked at.
  EXPECT_EQ(text("hub_media_hash", {{"treePath", "relative"}, {"fileName", "a..b"}}), R"({"hash":null})");
  EXPECT_EQ(text("hub_media_present", {{"treePath", "relative"}, {"names", Json::array()}}),
            "not an allowed path: relative");
  Json transfer{{"hubId", "h"}, {"treeId", "t"}, {"treePath", "/tmp/none.verdalin"}, {"fileName", "a.jpg"},
                {"hash", std::string(64, 'a')}, {"limitKib", -1}};
  EXPECT_NE(text("hub_media_download", transfer).find("limitKib"), std::string::npos);
  // The limit holds for every transfer of the process, also when the call that set it failed.
  transfer["limitKib"] = 64;
  EXPECT_EQ(text("hub_media_download", transfer), "not_registered: this hub is not registered on this device");
  // 64 KiB times 1024 is 65536 bytes.
  EXPECT_EQ(hub_client::mediaBandwidth().limit(), 65536u);
  // Null lifts the limit, which then reads as 0.
  transfer["limitKib"] = nullptr;
  EXPECT_EQ(text("hub_media_upload", transfer), "not_registered: this hub is not registered on this device");
  EXPECT_EQ(hub_client::mediaBandwidth().limit(), 0u);
}

}  // namespace
}  // namespace verdalin::hub
