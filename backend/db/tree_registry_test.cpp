/*
 * Checks making, opening and closing trees against database files in a scratch folder. The
 * fixture's `create` and `select` turn an error into a test failure, while the refusal cases call
 * the registry directly and compare its exact error text. The tests share one `Trees`, so an id
 * stays usable from its opening until `close_tree`, and several ids may stand for the same file.
 */
#include "tree_registry.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/scratch_folder.hpp"
#include "query.hpp"

namespace verdalin::db {
namespace {

namespace fs = std::filesystem;
using platform::Json;

class TreeRegistryTest : public ::testing::Test {
 protected:
  // `app` is built from this folder's path, so it must be declared first. Members are destroyed in
  // reverse order, so the connections in `trees` go before the folder object does.
  testing::ScratchFolder scratch;
  std::unique_ptr<platform::App> app = testing::appIn(scratch.path());
  Trees trees;

  std::string create(const std::string& path) {
    auto id = create_tree(*app, trees, path);
    // The message is evaluated only when the check fails, so `error()` is not read from a result
    // that holds a value.
    EXPECT_TRUE(id) << id.error();
    return id.value_or("");
  }
  Json select(const std::string& id, const std::string& sql) {
    auto rows = query(trees, id, sql, {});
    EXPECT_TRUE(rows) << rows.error();
    return rows.value_or(Json());
  }
};

TEST_F(TreeRegistryTest, CreatingInAnExistingFolderAddsMediaAndAnsweringAnId) {
  fs::create_directories(scratch.path() / "a.verdalin");
  auto id = create(scratch / "a.verdalin");
  // 36 characters is the length of a UUID in text form. Its version digit stands at index 14,
  // after 8 digits, a dash, 4 digits and a dash, so '7' means version 7.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '7');
  EXPECT_TRUE(fs::is_directory(scratch.path() / "a.verdalin" / "media"));
  EXPECT_TRUE(fs::is_regular_file(scratch.path() / "a.verdalin" / "tree.sqlite"));
  EXPECT_TRUE(app->assetScope().allows(scratch.path() / "a.verdalin" / "media" / "x.jpg"));
}

TEST_F(TreeRegistryTest, CreatingWhereATreeIsRefusesEvenAFolderNamedLikeTheDatabase) {
  create(scratch / "a.verdalin");
  EXPECT_EQ(create_tree(*app, trees, scratch / "a.verdalin").error(), scratch / "a.verdalin" + " already contains a tree");
  fs::create_directories(scratch.path() / "b" / "tree.sqlite");
  EXPECT_EQ(create_tree(*app, trees, scratch / "b").error(), scratch / "b" + " already contains a tree");
  // The refusal must come before anything is made, or a refused folder would be left with a stray
  // `media`.
  EXPECT_FALSE(fs::exists(scratch.path() / "b" / "media"));
}

TEST_F(TreeRegistryTest, OpeningTheFolderAndItsFileGivesTwoConnectionsThatCloseApart) {
  auto created = create(scratch / "t.verdalin");
  ASSERT_TRUE(execute_batch(trees, created, {{"CREATE TABLE p (id INTEGER PRIMARY KEY, name TEXT)", {}},
                                              {"INSERT INTO p (name) VALUES (?)", {"Anna"}}}));
  auto first = open_tree(*app, trees, scratch / "t.verdalin");
  auto second = open_tree(*app, trees, scratch / "t.verdalin/tree.sqlite");
  // Both ids are dereferenced below, so the test has to stop here if either opening failed.
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_NE(*first, created);
  ASSERT_TRUE(close_tree(trees, *first));
  EXPECT_EQ(select(*second, "SELECT name FROM p"), Json::parse(R"([{"name":"Anna"}])"));
  EXPECT_EQ(close_tree(trees, *first).error(), "unknown tree " + *first);
  EXPECT_EQ(query(trees, *first, "SELECT 1", {}).error(), "unknown tree " + *first);
}

TEST_F(TreeRegistryTest, OpeningRefusesAFolderWithoutTreeAndAFileThatIsNoDatabase) {
  fs::create_directories(scratch.path() / "empty");
  EXPECT_EQ(open_tree(*app, trees, scratch / "empty").error(), "no tree found at " + scratch / "empty");
  // The file needs some content: SQLite takes an empty file for a new, empty database.
  std::ofstream(scratch / "notes.txt") << "these are not the pages of a database, just some words to fill a header";
  EXPECT_EQ(open_tree(*app, trees, scratch / "notes.txt").error(), "database error: file is not a database");
  EXPECT_TRUE(trees.open.empty());
}

TEST_F(TreeRegistryTest, ConnectionsRunInWalModeWithForeignKeys) {
  auto id = create(scratch / "t.verdalin");
  EXPECT_EQ(select(id, "PRAGMA journal_mode"), Json::parse(R"([{"journal_mode":"wal"}])"));
  // SQLite keeps this setting per connection and not in the file, so each opening has to set it
  // anew.
  EXPECT_EQ(select(id, "PRAGMA foreign_keys"), Json::parse(R"([{"foreign_keys":1}])"));
}

TEST_F(TreeRegistryTest, TheOpenTestSeesOtherSpellingsOfAnOpenTree) {
  create(scratch / "t.verdalin");
  fs::create_symlink(scratch.path() / "t.verdalin", scratch.path() / "link.verdalin");
  EXPECT_TRUE(is_tree_open(trees, scratch / "t.verdalin"));
  EXPECT_TRUE(is_tree_open(trees, scratch / "t.verdalin/../t.verdalin/tree.sqlite"));
  EXPECT_TRUE(is_tree_open(trees, scratch / "link.verdalin"));
  EXPECT_FALSE(is_tree_open(trees, scratch / "missing.verdalin"));
}

TEST_F(TreeRegistryTest, RefusedPlacesAreNeitherCreatedNorOpened) {
  EXPECT_EQ(create_tree(*app, trees, "/etc/verdalin-tree").error(), "not an allowed path: /etc/verdalin-tree");
  EXPECT_EQ(open_tree(*app, trees, scratch / ".ssh/t").error(), "not an allowed path: " + scratch / ".ssh/t");
  EXPECT_FALSE(fs::exists(scratch.path() / ".ssh"));
}

}  // namespace
}  // namespace verdalin::db
