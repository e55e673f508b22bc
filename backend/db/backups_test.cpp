/*
 * Tests backup, restore and pruning on real files in a scratch folder. The shared fixture creates
 * an open tree, fills it through the ordinary batch call and reads it back by query; restore tests
 * close the tree first, since an open one is refused. A second, parameterised fixture puts
 * different files in the place of a backup to see which are taken. Pruning works on names alone,
 * so its tests use small text files and no database.
 */
#include "backups.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/scratch_folder.hpp"
#include "query.hpp"
#include "sqlite_handles.hpp"
#include "tree_registry.hpp"

namespace verdalin::db {
namespace {

namespace fs = std::filesystem;
using platform::Json;

// Reads bytes without newline translation. A file that cannot be opened reads as empty, so two
// equal contents do not prove that both files exist.
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BackupTest : public ::testing::Test {
 protected:
  // The order of these members matters: each initialiser uses those above it, and on the way out
  // the trees go before the folder that holds their files.
  testing::ScratchFolder scratch;
  std::unique_ptr<platform::App> app = testing::appIn(scratch.path());
  Trees trees;
  std::string treePath = scratch / "t.verdalin";
  std::string tree = create_tree(*app, trees, treePath).value();

  // May be called repeatedly: the tables and the version row are made once, and each call adds one
  // name. Without the `schema_version` row a restore would refuse a backup of this tree.
  void insert(const std::string& name) {
    auto done = execute_batch(trees, tree, {{"CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT)", {}},
                                             {"INSERT OR IGNORE INTO meta VALUES ('schema_version', '12')", {}},
                                             {"CREATE TABLE IF NOT EXISTS p (name TEXT)", {}},
                                             {"INSERT INTO p VALUES (?)", {name}}});
    ASSERT_TRUE(done) << done.error();
  }
  // Rows come in rowid order, which here is the order of the inserts.
  Json names(const std::string& id) { return query(trees, id, "SELECT name FROM p ORDER BY rowid", {}).value(); }
};

TEST_F(BackupTest, ACopyIsWrittenIntoANewBackupsFolderAndReplacesAnExistingDatabase) {
  insert("Anna");
  auto copy = treePath + "/backups/veiligheidskopie-2024-01-02T03-04-05-678Z.sqlite";
  ASSERT_TRUE(backup_tree(trees, tree, copy));
  // Added between the two copies, so that finding Bert in the file proves the second copy replaced
  // the first.
  insert("Bert");
  auto written = backup_tree(trees, tree, copy);
  ASSERT_TRUE(written) << written.error();
  auto opened = open_tree(*app, trees, copy);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(names(*opened), Json::parse(R"([{"name":"Anna"},{"name":"Bert"}])"));
}

TEST_F(BackupTest, AClosedIdAndARefusedDestinationAnswerTheirTexts) {
  ASSERT_TRUE(close_tree(trees, tree));
  EXPECT_EQ(backup_tree(trees, tree, treePath + "/backups/x.sqlite").error(), "unknown tree " + tree);
  // The tree id is unknown here too, yet the path error is the one returned: the destination is
  // checked before the tree is looked up.
  EXPECT_EQ(backup_tree(trees, "nope", "/etc/x.sqlite").error(), "not an allowed path: /etc/x.sqlite");
}

TEST_F(BackupTest, ARestoreAfterCloseBringsBackTheCopyByteForByteWithoutSideFiles) {
  insert("Anna");
  auto copy = treePath + "/backups/pre-import-1.sqlite";
  ASSERT_TRUE(backup_tree(trees, tree, copy));
  insert("Bert");
  EXPECT_EQ(restore_backup(trees, treePath, copy).error(), "tree is still open");
  // Another spelling of the same database; the check for an open tree must go by the file and not
  // by the text of the path.
  EXPECT_EQ(restore_backup(trees, treePath + "/./tree.sqlite", copy).error(), "tree is still open");
  ASSERT_TRUE(close_tree(trees, tree));
  // Planted after the close, as if from an earlier run. Left beside the restored file, they could
  // be taken by SQLite for its own and played into it.
  std::ofstream(treePath + "/tree.sqlite-wal") << "left over";
  std::ofstream(treePath + "/tree.sqlite-journal") << "left over";
  auto restored = restore_backup(trees, treePath, copy);
  ASSERT_TRUE(restored) << restored.error();
  // Compared before the tree is opened again, because a new connection may write to the database
  // or create side files of its own.
  EXPECT_EQ(contentOf(treePath + "/tree.sqlite"), contentOf(copy));
  EXPECT_FALSE(fs::exists(treePath + "/tree.sqlite-wal"));
  EXPECT_FALSE(fs::exists(treePath + "/tree.sqlite-shm"));
  EXPECT_FALSE(fs::exists(treePath + "/tree.sqlite-journal"));
  EXPECT_FALSE(fs::exists(treePath + "/tree.sqlite.restore"));
  auto reopened = open_tree(*app, trees, treePath);
  EXPECT_EQ(names(*reopened), Json::parse(R"([{"name":"Anna"}])"));
}

TEST_F(BackupTest, ARestoreRefusesAMissingCopyAFolderAndRefusedPaths) {
  ASSERT_TRUE(close_tree(trees, tree));
  EXPECT_EQ(restore_backup(trees, treePath, treePath + "/backups/none.sqlite").error(),
            "backup " + treePath + "/backups/none.sqlite not found");
  // A backup must be a regular file, so a folder gets the same answer as a missing one.
  EXPECT_EQ(restore_backup(trees, treePath, treePath + "/media").error(), "backup " + treePath + "/media not found");
  EXPECT_EQ(restore_backup(trees, treePath, "/etc/hosts").error(), "not an allowed path: /etc/hosts");
}

TEST_F(BackupTest, ACopyTakesItsNameOnlyWhenWholeAndLeavesNothingElseBehind) {
  insert("Anna");
  auto copy = treePath + "/backups/pre-import-1.sqlite";
  ASSERT_TRUE(backup_tree(trees, tree, copy));
  // Hides the fixture's names() within this test. The listing would also show a temporary copy or
  // a journal left beside the backup.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(treePath + "/backups")) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"pre-import-1.sqlite"});
}

/// A file in the place of a backup, and whether a restore takes it.
struct BackupFileCase {
  // Becomes part of the test's name, so letters and digits only.
  const char* name;
  // Statements run in order on a new database. With `raw` set, the first entry is written as the
  // file's plain content instead, and no entry makes an empty file.
  std::vector<std::string> sql;
  bool raw = false;
  bool taken = false;
};

// Joins the tree fixture with a parameter; BackupTest itself stays usable for plain TEST_F tests.
class RestoreCheckTest : public BackupTest, public ::testing::WithParamInterface<BackupFileCase> {};

TEST_P(RestoreCheckTest, TakesOnlyATreeWithItsSchemaVersion) {
  insert("Anna");
  ASSERT_TRUE(close_tree(trees, tree));
  // Read after the close, when no connection can still change the file.
  auto before = contentOf(treePath + "/tree.sqlite");
  auto backup = scratch.path() / "t.verdalin" / "backups" / "pre-x.sqlite";
  // No backup was made in this test, so the folder may not exist yet.
  fs::create_directories(backup.parent_path());
  if (GetParam().raw) {
    std::ofstream(backup) << (GetParam().sql.empty() ? "" : GetParam().sql.front());
  } else {
    // The handle closes at the end of this block, so the file is complete before the restore
    // copies it.
    ConnectionHandle made = openDatabase(backup).value();
    for (const auto& sql : GetParam().sql) ASSERT_EQ(sqlite3_exec(made.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  auto restored = restore_backup(trees, treePath, backup);
  if (GetParam().taken) {
    EXPECT_TRUE(restored) << restored.error();
    // The tree holds the table of names and the backup does not, so the bytes must differ once the
    // backup is in place.
    EXPECT_NE(contentOf(treePath + "/tree.sqlite"), before);
  } else {
    EXPECT_EQ(restored.error(), "file: backup " + backup.string() + " is not a tree of a known schema version");
    // A refusal comes while the copy still has its working name, before the database or its side
    // files are touched.
    EXPECT_EQ(contentOf(treePath + "/tree.sqlite"), before);
  }
  // Holds both ways: the rename takes the working file away on success, and a refusal deletes it.
  EXPECT_FALSE(fs::exists(treePath + "/tree.sqlite.restore"));
}

const char* kMeta = "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)";

// An empty file opens as an empty database and fails only for want of a `meta` table. "v1" fails
// as not all digits and "0" as having no digit but zero, while " 12 " passes because the query
// trims it.
INSTANTIATE_TEST_SUITE_P(
    Files, RestoreCheckTest,
    ::testing::Values(BackupFileCase{"empty", {}, true}, BackupFileCase{"text", {"not a database at all"}, true},
                      BackupFileCase{"noTables", {"PRAGMA user_version = 1"}},
                      BackupFileCase{"noVersion", {kMeta, "INSERT INTO meta VALUES ('x', '1')"}},
                      BackupFileCase{"wordVersion", {kMeta, "INSERT INTO meta VALUES ('schema_version', 'v1')"}},
                      BackupFileCase{"zeroVersion", {kMeta, "INSERT INTO meta VALUES ('schema_version', '0')"}},
                      BackupFileCase{"firstVersion", {kMeta, "INSERT INTO meta VALUES ('schema_version', '1')"}, false, true},
                      BackupFileCase{"paddedVersion", {kMeta, "INSERT INTO meta VALUES ('schema_version', ' 12 ')"}, false, true}),
    [](const auto& file) { return std::string(file.param.name); });

TEST_F(BackupTest, ARestoreCutShortLeavesNothingOnceTheTreeIsOpenedAgain) {
  ASSERT_TRUE(close_tree(trees, tree));
  // Stands for a restore that stopped before its rename: the working copy and a journal beside it.
  for (const char* side : {".restore", ".restore-journal"}) std::ofstream(treePath + "/tree.sqlite" + side) << "half a copy";
  auto reopened = open_tree(*app, trees, treePath);
  ASSERT_TRUE(reopened) << reopened.error();
  EXPECT_FALSE(fs::exists(treePath + "/tree.sqlite.restore"));
  EXPECT_FALSE(fs::exists(treePath + "/tree.sqlite.restore-journal"));
}

// `deleted` is the number answered, which leaves out copies cut short even though they are
// removed; `left` must be sorted by name.
struct PruneCase {
  std::vector<std::string> files;
  std::string prefix;
  std::uint64_t keep;
  std::uint64_t deleted;
  std::vector<std::string> left;
};

class PruneTest : public ::testing::TestWithParam<PruneCase> {};

TEST_P(PruneTest, DeletesTheOldestCountedCopiesBeyondKeep) {
  testing::ScratchFolder scratch;
  auto folder = scratch.path() / "t.verdalin" / "backups";
  fs::create_directories(folder);
  for (const auto& name : GetParam().files) std::ofstream(folder / name) << name;
  auto deleted = prune_backups(scratch / "t.verdalin", GetParam().prefix, GetParam().keep);
  ASSERT_TRUE(deleted) << deleted.error();
  EXPECT_EQ(*deleted, GetParam().deleted);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  // A folder is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, GetParam().left);
}

// The numbers make name order the order of age. With 5 to keep, 7 - 5 = 2 are surplus, and the two
// lowest go.
const std::vector<std::string> kSevenCopies = {"pre-x-1.sqlite", "pre-x-2.sqlite", "pre-x-3.sqlite", "pre-x-4.sqlite",
                                               "pre-x-5.sqlite", "pre-x-6.sqlite", "pre-x-7.sqlite"};

// The ending is matched by case, so "pre-x-2.SQLITE" is neither counted nor deleted. An empty
// prefix fits every name, and a bare ".sqlite" still counts as a copy.
INSTANTIATE_TEST_SUITE_P(
    Copies, PruneTest,
    ::testing::Values(
        PruneCase{{"pre-x-1.sqlite", "pre-x-2.SQLITE", "view-1.sqlite", "pre-x-3.sqlite"}, "pre-x-", 0, 2,
                  {"pre-x-2.SQLITE", "view-1.sqlite"}},
        PruneCase{{"pre-x-1.sqlite"}, "pre-x-", 5, 0, {"pre-x-1.sqlite"}},
        PruneCase{kSevenCopies, "pre-x-", 5, 2,
                  {"pre-x-3.sqlite", "pre-x-4.sqlite", "pre-x-5.sqlite", "pre-x-6.sqlite", "pre-x-7.sqlite"}},
        PruneCase{{".sqlite", "a.sqlite", "b.txt"}, "", 0, 2, {"b.txt"}},
        // Copies cut short: removed, not counted, another label's left alone.
        PruneCase{{"pre-x-1.sqlite", "pre-x-2.sqlite.tmp-a1B2c3", "pre-x-2.sqlite.tmp-a1B2c3-journal",
                   "view-1.sqlite.tmp-d4E5f6"},
                  "pre-x-", 1, 0, {"pre-x-1.sqlite", "view-1.sqlite.tmp-d4E5f6"}}));

TEST(PruneBackupsTest, ATreeWithoutBackupsAnswersZeroAndRefusedPathsAreRefused) {
  testing::ScratchFolder scratch;
  // No "backups" folder means nothing to prune, which is a success with 0 and not an error.
  EXPECT_EQ(prune_backups(scratch / "t.verdalin", "pre-", 0).value(), 0u);
  EXPECT_EQ(prune_backups("/root/t.verdalin", "pre-", 0).error(), "not an allowed path: /root/t.verdalin");
}

}  // namespace
}  // namespace verdalin::db
