#include <gtest/gtest.h>

#include <fstream>

#include "backend/app/test_app.hpp"

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store file the program cannot read is the user's data all the same: a change
// must not write over it.
TEST(StorePluginTest, AnUnreadableStoreFileIsKeptAsideBeforeAChange) {
  app::TestApp app;
  auto folder = app.app().folders().appData;
  fs::create_directories(folder);
  std::string damaged = R"({"language":"fy","recentExports":["/home/a/Jansen.ged")";
  std::ofstream(folder / "settings.json", std::ios::binary) << damaged;

  auto answer = app.call("plugin:store|set", Json{{"store", "settings.json"}, {"key", "theme"}, {"value", "dark"}});
  ASSERT_EQ(app::errorOf(answer), "<no error>");
  EXPECT_EQ(Json::parse(contentOf(folder / "settings.json")), (Json{{"theme", "dark"}}));
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("settings.json.unreadable-")) aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(contentOf(aside[0]), damaged);
}

}  // namespace
}  // namespace verdalin::platform
