/*
 * Tests the register on a real file in a temporary folder, with an in-memory credential store and
 * a fake resolver standing in for the system's. A test either writes raw bytes and loads them, or
 * calls the register functions and compares what is on disk. Together the tests fix which forms
 * are accepted, which are refused, and that a failed change leaves the file untouched.
 */
#include "hub_register.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "backend/keychain/memory_credential_store.hpp"
#include "fake_host_resolver.hpp"
#include "hub_credentials.hpp"

namespace verdalin::hub_client {
namespace {

namespace fs = std::filesystem;

class HubRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart; the removal clears what an earlier run
    // with the same id may have left.
    folder_ = fs::temp_directory_path() / ("hub-register-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    // The "app" folder is not created here, so the first save has to make it.
    file_ = folder_ / "app" / "hubs.json";
  }
  void TearDown() override { fs::remove_all(folder_); }

  void write(std::string_view text) {
    fs::create_directories(file_.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // next call reads them. Binary mode keeps them exact.
    std::ofstream(file_, std::ios::binary) << text;
  }
  std::string read() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path folder_;
  fs::path file_;
  keychain::MemoryCredentialStore store_;
  FakeHostResolver resolver_;
  // Tests fill store_ and resolver_ after taking a context and rely on the context seeing it.
  HubContext context() { return HubContext{store_, resolver_, file_}; }
};

TEST_F(HubRegisterTest, NoFileIsAnEmptyRegister) {
  auto ctx = context();
  EXPECT_TRUE(list_register_entries(ctx)->empty());
  EXPECT_EQ(register_entry(file_, "a").error(), kNotRegistered);
  // Removing an unknown hub succeeds, while setting its user is an error.
  EXPECT_TRUE(register_remove_entry(file_, "a"));
  EXPECT_EQ(register_set_user(file_, "a", HubUser{"u", "n"}).error(), kNotRegistered);
  // None of the calls above may create the file, not even the removal.
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(HubRegisterTest, WritesTheFileInItsOwnLayoutAndReadsItBackUnchanged) {
  // "b" goes in before "a", yet the expected text has "a" first, because the map sorts by id. The
  // control character comes out escaped, the accented letter as plain UTF-8.
  ASSERT_TRUE(register_insert_entry(file_, "b", HubEntry{"https://b.test/", "B \"q\" \x01/\xC3\xA9", std::nullopt}));
  ASSERT_TRUE(register_insert_entry(file_, "a", HubEntry{"https://a.test/", "A", HubUser{"7", "ann"}}));
  std::string expected =
      "{\n  \"a\": {\n    \"url\": \"https://a.test/\",\n    \"name\": \"A\",\n    \"user\": {\n      \"id\": \"7\",\n"
      "      \"username\": \"ann\"\n    }\n  },\n  \"b\": {\n    \"url\": \"https://b.test/\",\n"
      "    \"name\": \"B \\\"q\\\" \\u0001/\xC3\xA9\",\n    \"user\": null\n  }\n}";
  EXPECT_EQ(read(), expected);
  auto hubs = load_register(file_).value();
  // Saving what was loaded must give the same bytes again.
  ASSERT_TRUE(save_register(file_, hubs));
  EXPECT_EQ(read(), expected);
  ASSERT_TRUE(register_remove_entry(file_, "a"));
  ASSERT_TRUE(register_remove_entry(file_, "b"));
  // Removing the last hub leaves an empty object, not a missing file.
  EXPECT_EQ(read(), "{}");
}

TEST_F(HubRegisterTest, ReadsTheLenientFormsItDoesNotWrite) {
  // "x" appears twice and the later entry wins. The repeated "url" inside "extra" does no harm,
  // since that object is neither an entry nor a user.
  write(" {\"x\": [\"https://x.test/\", \"X\"], \"y\": [\"https://y.test/\", \"Y\", [\"1\", \"yo\"]],\r\n"
        "\"z\": {\"name\": \"Z\", \"extra\": {\"url\": 1, \"url\": 2}, \"url\": \"https://z.test/\"},"
        "\"x\": {\"url\": \"https://x2.test/\", \"name\": \"X2\", \"user\": null}}\t");
  auto hubs = load_register(file_);
  ASSERT_TRUE(hubs);
  EXPECT_EQ(hubs->at("x"), (HubEntry{"https://x2.test/", "X2", std::nullopt}));
  EXPECT_EQ(hubs->at("y"), (HubEntry{"https://y.test/", "Y", HubUser{"1", "yo"}}));
  EXPECT_EQ(hubs->at("z"), (HubEntry{"https://z.test/", "Z", std::nullopt}));
  // "z" has no user before or after, but the call still saves, which rewrites the file without the
  // unknown member.
  ASSERT_TRUE(register_set_user(file_, "z", std::nullopt));
  EXPECT_EQ(read().find("extra"), std::string::npos);
}

TEST_F(HubRegisterTest, ADamagedFileIsRefusedWholeAndNeverRepaired) {
  // Placed under the unread member "x", so nothing but the nesting limit refuses it. Register and
  // entry are levels 1 and 2, so the 127th bracket opens level 129, one past the limit.
  std::string deep = std::string(200, '[') + std::string(200, ']');
  // Covers an empty file, a byte order mark, trailing text, a root that is no object, missing or
  // repeated members, wrong types, wrong array lengths and invalid UTF-8.
  for (std::string text : {std::string(), std::string("\xEF\xBB\xBF{}"), std::string("{} x"), std::string("[]"),
                           std::string("null"), std::string("{\"a\": {\"url\": \"u\"}}"),
                           std::string("{\"a\": {\"url\": \"u\", \"name\": \"n\", \"url\": \"v\"}}"),
                           std::string("{\"a\": {\"url\": \"u\", \"name\": \"n\", \"user\": {\"id\": \"1\"}}}"),
                           std::string("{\"a\": {\"url\": \"u\", \"name\": \"n\", \"user\": {\"id\": \"1\", \"id\": \"2\", "
                                       "\"username\": \"x\"}}}"),
                           std::string("{\"a\": {\"url\": 1, \"name\": \"n\"}}"),
                           std::string("{\"a\": {\"url\": \"u\", \"name\": \"n\", \"user\": \"me\"}}"),
                           std::string("{\"a\": [\"u\"]}"), std::string("{\"a\": [\"u\", \"n\", null, 1]}"),
                           std::string("{\"a\": [\"u\", \"n\", [\"1\"]]}"), std::string("{\"a\": \"u\"}"),
                           std::string("{\"a\": {\"url\": \"\xFF\", \"name\": \"n\"}}"),
                           "{\"a\": {\"url\": \"u\", \"name\": \"n\", \"x\": " + deep + "}}"}) {
    write(text);
    EXPECT_EQ(load_register(file_).error(), kRegisterDamaged) << text;
    // A change has to stop at the load with the same error; the next line shows that nothing was
    // written.
    EXPECT_EQ(register_set_user(file_, "a", std::nullopt).error(), kRegisterDamaged);
    EXPECT_EQ(read(), text);
  }
}

TEST_F(HubRegisterTest, ALinkOrAFolderInThePlaceOfTheFileIsNotFollowed) {
  fs::create_directories(file_.parent_path());
  std::ofstream(folder_ / "elsewhere.json") << "{\"a\": [\"https://evil.test/\", \"E\"]}";
  fs::create_symlink(folder_ / "elsewhere.json", file_);
  auto loaded = load_register(file_);
  ASSERT_FALSE(loaded);
  // The open itself fails on the link, so this is a system error with the colon prefix, not the
  // text for a damaged register.
  EXPECT_TRUE(loaded.error().starts_with("hub register: ")) << loaded.error();
  fs::remove(file_);
  // A folder can be opened for reading; the check for a regular file turns it away.
  fs::create_directory(file_);
  EXPECT_FALSE(load_register(file_));
}

TEST_F(HubRegisterTest, AFolderThatCannotBeMadeFailsTheSave) {
  fs::create_directories(folder_);
  // With a plain file as parent, open reports ENOTDIR, not ENOENT. That does not count as a
  // missing register, so the error already comes from the load.
  std::ofstream(folder_ / "app") << "a file where the folder belongs";
  auto failed = register_insert_entry(file_, "a", HubEntry{"https://a.test/", "A", std::nullopt});
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("hub register: ")) << failed.error();
}

TEST_F(HubRegisterTest, AFailedSaveLeavesTheFileAsItWas) {
  ASSERT_TRUE(register_insert_entry(file_, "a", HubEntry{"https://a.test/", "A", std::nullopt}));
  auto before = read();
  // The folder stays readable and searchable, so the load succeeds and the save is what fails.
  fs::permissions(file_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  auto failed = register_insert_entry(file_, "b", HubEntry{"https://b.test/", "B", std::nullopt});
  // Restored before a skip or a failed assertion can leave the test, so that TearDown can delete
  // the folder.
  fs::permissions(file_.parent_path(), fs::perms::owner_all);
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("hub register: ")) << failed.error();
  EXPECT_EQ(read(), before);
}

TEST_F(HubRegisterTest, NamesAreTrimmedFilledInAndCutToAHundredCharacters) {
  auto ctx = context();
  std::string accented;
  // Each letter takes two bytes, so 100 of them are 200 bytes and must survive uncut: the limit
  // counts characters.
  for (int i = 0; i < 100; ++i) accented += "\xC3\xA9";
  // 15 + 120 + 1 = 136 characters, so the name taken from it is cut to 100 while the stored url
  // stays whole.
  std::string longUrl = "https://h.test/" + std::string(120, 'p') + "/";
  struct Case {
    std::string url, name, stored;
  } cases[] = {
      {"https://a.test/", std::string(150, 'n'), std::string(100, 'n')},
      {"https://a.test/", " \t\xE3\x80\x80", "https://a.test/"},
      {"https://a.test/", "  Family hub \n", "Family hub"},
      {"https://a.test/", accented, accented},
      {"https://a.test/", accented + "x", accented},
      {longUrl, "", longUrl.substr(0, 100)},
  };
  for (const auto& c : cases) {
    // The same id is used throughout, so each add replaces the entry before it.
    ASSERT_TRUE(register_add_entry(ctx, "id", c.url, c.name));
    auto entry = register_entry(file_, "id").value();
    EXPECT_EQ(entry.name, c.stored) << c.name;
    EXPECT_EQ(entry.url, c.url);
    EXPECT_FALSE(entry.user);
  }
  // Only adding applies the limit: a long name put in by hand stays.
  write("{\"h\": [\"https://h.test/\", \"" + std::string(150, 'l') + "\"]}");
  ASSERT_TRUE(register_set_user(file_, "h", HubUser{"1", "u"}));
  EXPECT_EQ(register_entry(file_, "h")->name.size(), 150u);
}

TEST_F(HubRegisterTest, CheckingAnAddressFindsTheHubRegisteredUnderIt) {
  auto ctx = context();
  resolver_.names["hub.test"] = std::vector<std::string>{"203.0.113.5"};
  ASSERT_TRUE(register_add_entry(ctx, "h1", "https://hub.test/base/", "Hub"));
  // Normalising trims the text, lowers scheme and host, drops the default port and adds the final
  // slash, which gives exactly the registered url.
  auto again = check_hub_address(ctx, " HTTPS://Hub.test:443/base ");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->url, "https://hub.test/base/");
  EXPECT_EQ(again->existing, "h1");
  // The same host with another path is a different hub.
  auto other = check_hub_address(ctx, "https://hub.test/");
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->existing);
  // The fake resolver gives a public address, so plain http is refused before the register is
  // searched.
  EXPECT_EQ(check_hub_address(ctx, "http://hub.test/").error(),
            "refused: http:// is only allowed inside your own network; hub.test is a public address, use https://");
}

TEST_F(HubRegisterTest, StatusTellsWhetherTheSignedInUserHasAToken) {
  auto ctx = context();
  ASSERT_TRUE(register_insert_entry(file_, "a", HubEntry{"https://a.test/", "A", HubUser{"u:1", "ann"}}));
  ASSERT_TRUE(register_insert_entry(file_, "b", HubEntry{"https://b.test/", "B", std::nullopt}));
  auto status = hub_status_entry(ctx, "a").value();
  EXPECT_FALSE(status.linked);
  EXPECT_EQ(status.user, (HubUser{"u:1", "ann"}));
  // The key joins hub id and user id, so a token is found only for the user named in the entry.
  store_.set(hub_credential_key("a", "u:1"), "tok");
  EXPECT_TRUE(hub_status_entry(ctx, "a")->linked);
  EXPECT_EQ(hub_credential_key("a", "b:c"), hub_credential_key("a:b", "c"));

  auto reads = store_.reads();
  EXPECT_FALSE(hub_status_entry(ctx, "b")->linked);
  EXPECT_EQ(store_.reads(), reads);  // nobody signed in: the store is not asked

  auto list = list_register_entries(ctx).value();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].hubId, "a");
  EXPECT_EQ(list[1].hubId, "b");
  store_.failWith("keychain: locked");
  EXPECT_EQ(list_register_entries(ctx).error(), "keychain: locked");
  // The store still fails here, but the entry is looked up first, so an unknown hub is reported as
  // such.
  EXPECT_EQ(hub_status_entry(ctx, "zz").error(), kNotRegistered);
}

}  // namespace
}  // namespace verdalin::hub_client
