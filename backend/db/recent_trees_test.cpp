#include "recent_trees.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "platform/core/scratch_folder.hpp"

namespace verdalin::db {
namespace {

using Paths = std::vector<std::string>;

class RecentTreesTest : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  std::unique_ptr<platform::App> app = testing::appIn(scratch.path());

  void writeStore(const std::string& json) {
    std::filesystem::create_directories(app->folders().appData);
    std::ofstream(app->folders().appData / "recent.json") << json;
  }
};

TEST_F(RecentTreesTest, ANewStoreListsNothing) { EXPECT_EQ(list_recent(*app).value(), Paths{}); }

TEST_F(RecentTreesTest, AddingMovesAPathToTheFrontAndKeepsTen) {
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(add_recent(*app, "/t/" + std::to_string(i)));
  ASSERT_TRUE(add_recent(*app, "/t/2"));
  EXPECT_EQ(list_recent(*app).value(), (Paths{"/t/2", "/t/5", "/t/4", "/t/3", "/t/1"}));
  for (int i = 6; i <= 11; ++i) ASSERT_TRUE(add_recent(*app, "/t/" + std::to_string(i)));
  auto listed = list_recent(*app).value();
  EXPECT_EQ(listed.size(), 10u);
  EXPECT_EQ(listed.front(), "/t/11");
  EXPECT_EQ(listed.back(), "/t/3");
}

TEST_F(RecentTreesTest, SpellingsAreKeptApart) {
  ASSERT_TRUE(add_recent(*app, "/t/a"));
  ASSERT_TRUE(add_recent(*app, "/t/a/"));
  EXPECT_EQ(list_recent(*app).value(), (Paths{"/t/a/", "/t/a"}));
}

TEST_F(RecentTreesTest, AHandWrittenLongListIsReadWholeAndCutAtTheNextAdd) {
  writeStore(R"({"trees":["1","2","3","4","5","6","7","8","9","10","11","12","13","14","15"],"other":1})");
  EXPECT_EQ(list_recent(*app)->size(), 15u);
  ASSERT_TRUE(add_recent(*app, "new"));
  EXPECT_EQ(list_recent(*app)->size(), 10u);
}

TEST_F(RecentTreesTest, AMalformedValueReadsAsEmpty) {
  writeStore(R"({"trees":7})");
  EXPECT_EQ(list_recent(*app).value(), Paths{});
  writeStore(R"({"trees":["a",7]})");
  EXPECT_EQ(list_recent(*app).value(), Paths{});
  ASSERT_TRUE(add_recent(*app, "b"));
  EXPECT_EQ(list_recent(*app).value(), Paths{"b"});
}

TEST_F(RecentTreesTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
  std::string damaged = R"({"trees":["/home/a/Jansen","/home/a/Bakker")";
  writeStore(damaged);
  EXPECT_EQ(list_recent(*app).value(), Paths{});
  ASSERT_TRUE(add_recent(*app, "/home/a/Visser"));
  EXPECT_EQ(list_recent(*app).value(), Paths{"/home/a/Visser"});
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(app->folders().appData))
    if (entry.path().filename().string().starts_with("recent.json.unreadable-")) aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

TEST_F(RecentTreesTest, AddsFromManyWorkersAtOnceAllLand) {
  std::vector<std::jthread> workers;
  std::atomic<int> failures = 0;
  for (int i = 0; i < 8; ++i) {
    workers.emplace_back([&, i] {
      if (!add_recent(*app, "/t/" + std::to_string(i))) ++failures;
    });
  }
  workers.clear();
  EXPECT_EQ(failures, 0);
  auto listed = list_recent(*app).value();
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (Paths{"/t/0", "/t/1", "/t/2", "/t/3", "/t/4", "/t/5", "/t/6", "/t/7"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(app->folders().appData), {}), 1) << "no temporary file is left";
}

}  // namespace
}  // namespace verdalin::db
