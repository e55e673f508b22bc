#include "store_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "scratch_folder.hpp"

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The files beside the store whose names begin with "<store>.unreadable-".
std::vector<fs::path> setAside(const fs::path& store) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(store.parent_path()))
    if (entry.path().filename().string().starts_with(store.filename().string() + ".unreadable-"))
      found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

TEST(StoreFileTest, AMissingFileReadsAsEmptyAndAnObjectAsItIs) {
  testing::ScratchFolder scratch;
  EXPECT_EQ(readStoreFile(scratch.path() / "missing.json").value(), Json::object());
  std::ofstream(scratch.path() / "settings.json") << R"({"theme":"dark"})";
  EXPECT_EQ(readStoreFile(scratch.path() / "settings.json").value(), (Json{{"theme", "dark"}}));
  EXPECT_TRUE(setAside(scratch.path() / "settings.json").empty());
}

class UnreadableStoreFile : public ::testing::TestWithParam<std::string> {};

TEST_P(UnreadableStoreFile, IsKeptAsideWholeAndReported) {
  testing::ScratchFolder scratch;
  auto store = scratch.path() / "recent.json";
  std::ofstream(store, std::ios::binary) << GetParam();
  ::testing::internal::CaptureStdout();
  auto read = readStoreFile(store);
  auto logged = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, Json::object());
  EXPECT_FALSE(fs::exists(store));
  auto aside = setAside(store);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(contentOf(aside[0]), GetParam());
  EXPECT_NE(logged.find("[WARN]"), std::string::npos) << logged;
  EXPECT_NE(logged.find(aside[0].string()), std::string::npos) << logged;
}

INSTANTIATE_TEST_SUITE_P(Contents, UnreadableStoreFile,
                         ::testing::Values(R"({"trees":["/home/a/Jansen","/home/a/Bakker"])", R"(["/home/a/Jansen"])",
                                           "", R"({"trees":["/a"]} {"trees":[]})"));

TEST(StoreFileTest, ASecondUnreadableFileNeverReplacesTheFirstKeptAside) {
  testing::ScratchFolder scratch;
  auto store = scratch.path() / "settings.json";
  std::ofstream(store) << "first {";
  ASSERT_TRUE(readStoreFile(store));
  std::ofstream(store) << "second {";
  ASSERT_TRUE(readStoreFile(store));
  auto aside = setAside(store);
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{contentOf(aside[0]), contentOf(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first {", "second {"}));
}

}  // namespace
}  // namespace verdalin::platform
