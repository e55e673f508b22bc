#include "finder.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "backend/db/tree_registry.hpp"
#include "delete_tree.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::finder {
namespace {

namespace fs = std::filesystem;

class FinderTest : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  std::unique_ptr<platform::App> app = testing::appIn(scratch.path());
  fs::path home = app->folders().home;
  FinderScan known;
  db::Trees trees;

  /// A tree folder with a database of `bytes` bytes and the named copies.
  fs::path makeTree(const fs::path& folder, std::size_t bytes = 3, std::vector<std::string> copies = {}) {
    fs::create_directories(folder / "backups");
    std::ofstream(folder / "tree.sqlite") << std::string(bytes, 'x');
    for (const auto& copy : copies) std::ofstream(folder / "backups" / copy) << "copy";
    return folder;
  }
  std::vector<std::string> foundPaths() {
    auto entries = finder_scan(*app, known).value();
    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(entry.path);
    return paths;
  }
  bool found(const fs::path& path) {
    auto paths = foundPaths();
    return std::find(paths.begin(), paths.end(), path.string()) != paths.end();
  }
};

TEST_F(FinderTest, ATreeSevenLevelsDownIsFoundAndOneEightDownIsNot) {
  auto seven = makeTree(home / "1/2/3/4/5/6/seven.verdalin");
  makeTree(home / "1/2/3/4/5/6/7/eight.verdalin");
  auto paths = foundPaths();
  EXPECT_EQ(paths, std::vector<std::string>{seven.string()});
}

TEST_F(FinderTest, SkippedFoldersHiddenFoldersAndCapitalExtensionsAreNotFound) {
  makeTree(home / "AppData/a.verdalin");
  makeTree(home / "Node_Modules/b.verdalin");
  makeTree(home / ".config/c.verdalin");
  makeTree(home / "d.VERDALIN");
  fs::create_directories(home / "e.verdalin" / "inner");
  auto inner = makeTree(home / "e.verdalin/inner/f.verdalin");
  EXPECT_EQ(foundPaths(), std::vector<std::string>{inner.string()});
}

TEST_F(FinderTest, ATreeComesWithItsCopiesAndItsDatabasesSize) {
  auto tree = makeTree(home / "t.verdalin", 42, {"pre-a.sqlite", "b.SQLITE", "c.sqlite.tmp"});
  fs::create_directories(tree / "backups" / "d.sqlite");
  auto entries = finder_scan(*app, known).value();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].kind, "tree");
  EXPECT_EQ(entries[0].name, "t.verdalin");
  EXPECT_EQ(entries[0].folder, home.string());
  EXPECT_EQ(entries[0].size, 42u);
  EXPECT_GT(entries[0].modified, 1700000000u);
  EXPECT_EQ(entries[1].kind, "backup");
  EXPECT_EQ(entries[1].path, (tree / "backups" / "pre-a.sqlite").string());
  EXPECT_EQ(entries[1].size, 4u);
  EXPECT_EQ(platform::Json(entries[1])["name"], "pre-a.sqlite");
}

TEST_F(FinderTest, OnlyWhatTheLastScanFoundIsDeleted) {
  auto tree = makeTree(home / "t.verdalin", 3, {"v-1.sqlite"});
  EXPECT_EQ(finder_delete(known, trees, tree.string()).error(), "not in the last scan");
  foundPaths();
  EXPECT_EQ(finder_delete(known, trees, (home / "T.verdalin").string()).error(), "not in the last scan");
  ASSERT_TRUE(finder_delete(known, trees, (tree / "backups" / "v-1.sqlite").string()));
  ASSERT_TRUE(finder_delete(known, trees, tree.string() + "//"));
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_EQ(finder_delete(known, trees, tree.string()).error(), "not in the last scan");
}

TEST_F(FinderTest, AnOpenTreeStaysButItsCopiesGo) {
  auto tree = home / "t.verdalin";
  ASSERT_TRUE(db::create_tree(*app, trees, tree.string()));
  makeTree(tree, 0, {"v-1.sqlite"});
  std::ofstream(tree / "tree.sqlite", std::ios::app);
  foundPaths();
  EXPECT_EQ(finder_delete(known, trees, tree.string()).error(), "this tree is open");
  EXPECT_TRUE(finder_delete(known, trees, (tree / "backups" / "v-1.sqlite").string()));
}

TEST_F(FinderTest, AnItemReplacedByALinkOrGoneIsNotDeleted) {
  auto tree = makeTree(home / "t.verdalin", 3, {"v-1.sqlite"});
  auto other = makeTree(home / "u.verdalin");
  foundPaths();
  fs::remove_all(other);
  fs::create_directory_symlink(tree, other);
  EXPECT_EQ(finder_delete(known, trees, other.string()).error(), "not a tree or safety copy");
  ASSERT_TRUE(delete_tree(trees, tree.string()));
  EXPECT_TRUE(finder_delete(known, trees, (tree / "backups" / "v-1.sqlite").string()).error().starts_with("io error: "));
}

TEST_F(FinderTest, DeletingATreeFolderNeedsARealTreeFolder) {
  auto tree = makeTree(home / "t.verdalin");
  fs::create_directories(home / "bare.verdalin");
  auto capital = makeTree(home / "c.VERDALIN");
  fs::create_directory_symlink(tree, home / "link.verdalin");
  std::ofstream(home / "file.verdalin");
  for (const auto& path : {home / "bare.verdalin", capital, home / "link.verdalin", home / "file.verdalin"})
    EXPECT_EQ(delete_tree(trees, path.string()).error(), path.string() + " is not a tree folder");
  EXPECT_TRUE(fs::exists(tree / "tree.sqlite"));
  EXPECT_TRUE(delete_tree(trees, (home / "missing.verdalin").string()).error().starts_with("io error: "));
  ASSERT_TRUE(delete_tree(trees, tree.string()));
  EXPECT_FALSE(fs::exists(tree));
}

}  // namespace
}  // namespace verdalin::finder
