/*
 * Runs the reader pool against a real tree, both through `query` and by borrowing connections
 * straight from the pool. Fixture tests start with a table `t` of one row, so a count tells which
 * file and which commits a read saw. A query still answers when the pool lends nothing, so `lend`
 * and the rows are checked separately. Closing a tree or starting its bulk fill waits for the
 * loans to end, so a test must drop its own before making either call on the same thread.
 */
#include "tree_readers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "query.hpp"
#include "one_tree_test.hpp"
#include "side_readers.hpp"

namespace verdalin::db {
namespace {

using platform::Json;

class TreeReadersTest : public testing::OneTreeTest {
 protected:
  void SetUp() override {
    auto made = execute_batch(trees, tree, {{"CREATE TABLE t (v)", {}}, {"INSERT INTO t VALUES (1)", {}}});
    ASSERT_TRUE(made) << made.error();
  }
  // The shared pointer keeps the pool alive after `close_tree` resets the connection, so a test
  // can still ask it for a reader then. The registry lock covers only the lookup; `at` throws once
  // the tree is closed.
  std::shared_ptr<TreeReaders> readers() {
    std::lock_guard guard(trees.lock);
    return trees.open.at(tree)->connection->readers();
  }
  // A failed query is recorded here and yields a null value, so the caller's comparison with an
  // array fails as well.
  Json rows(const std::string& sql) {
    auto answer = query(trees, tree, sql, {});
    EXPECT_TRUE(answer) << answer.error();
    return answer.value_or(Json());
  }
};

TEST(SideReaders, OnePerProcessorBetweenFourAndEight) {
  // A machine that cannot tell (0) or runs few threads still gets four; a large one at most eight.
  for (const auto& [processors, readers] : std::vector<std::pair<std::size_t, std::size_t>>{
           {0, 4}, {1, 4}, {3, 4}, {4, 4}, {5, 5}, {7, 7}, {8, 8}, {9, 8}, {64, 8}})
    EXPECT_EQ(readersFor(processors), readers) << processors << " processors";
}

TEST_F(TreeReadersTest, LendsUpToItsLimitAndLendsReturnedReadersAgain) {
  auto pool = readers();
  // `Lent` can be moved but not assigned, which erasing the front of a vector would need; a list
  // drops its first element without touching the rest.
  std::list<TreeReaders::Lent> out;
  for (std::size_t i = 0; i < sideReaderCount(); ++i) {
    auto lent = pool->lend();
    ASSERT_TRUE(lent);
    // The move clears the source's pool pointer, so `lent` gives nothing back when the round ends
    // and the place stays taken.
    out.push_back(std::move(*lent));
  }
  EXPECT_FALSE(pool->lend());
  // With every reader out, a query still runs, on the tree's own connection, which tells the page as many.
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":1}])"));
  EXPECT_EQ(rows("SELECT side_readers() AS n"), Json::array({Json{{"n", sideReaderCount()}}}));
  sqlite3* first = out.front().handle();
  // Destroying the loan makes this the only idle reader, so the next `lend` must return the same
  // handle instead of opening another connection.
  out.pop_front();
  auto again = pool->lend();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->handle(), first);
}

TEST_F(TreeReadersTest, ReadsSeeWhatWasJustWrittenWhileWritesAndSettingsStayOnTheTreesConnection) {
  ASSERT_TRUE(execute_batch(trees, tree, {{"INSERT INTO t VALUES (2)", {}}}));
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":2}])"));
  EXPECT_EQ(rows("INSERT INTO t VALUES (3)"), Json::array());
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":3}])"));
  // A reader has no foreign keys on: the setting read is the tree's own.
  EXPECT_EQ(rows("PRAGMA foreign_keys"), Json::parse(R"([{"foreign_keys":1}])"));
  EXPECT_EQ(rows("SELECT count(*) AS n FROM pragma_table_info('t')"), Json::parse(R"([{"n":1}])"));
}

TEST_F(TreeReadersTest, ANewTreeLeavesItsLogForAFillAfterReadsAndReadsBesideItAgainAfterwards) {
  // This read may leave an idle reader with the file open; the fill can leave the log only because
  // `beginBulkFill` pauses the pool, which closes it.
  rows("SELECT count(*) AS n FROM t");
  auto fill = [&](auto step) { return withTree(trees, tree, step); };
  auto began = fill([](TreeConnection& connection) { return connection.beginBulkFill(); });
  ASSERT_TRUE(began) << began.error();
  EXPECT_TRUE(*began);
  EXPECT_FALSE(readers()->lend());
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":1}])"));
  auto ended = fill([](TreeConnection& connection) { return connection.endBulkFill(); });
  ASSERT_TRUE(ended) << ended.error();
  EXPECT_TRUE(readers()->lend());
  EXPECT_EQ(rows("PRAGMA journal_mode"), Json::parse(R"([{"journal_mode":"wal"}])"));
}

TEST_F(TreeReadersTest, ClosingATreeWaitsForItsLentReadersAndLendsNoMore) {
  auto pool = readers();
  auto lent = pool->lend();
  ASSERT_TRUE(lent);
  std::atomic<bool> closed = false;
  std::thread closer([&] {
    EXPECT_TRUE(close_tree(trees, tree));
    closed = true;
  });
  // Gives the closer time to reach its wait. A slow closer cannot fail the check, since `closed`
  // is then still false.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(closed);
  // Must come before the join: the closer waits in `pause` until the lent count is zero.
  lent.reset();
  closer.join();
  EXPECT_TRUE(closed);
  // `close_tree` pauses the pool and never resumes it.
  EXPECT_FALSE(pool->lend());
}

TEST_F(TreeReadersTest, ManyReadsBesideWritesSeeOnlyWholeBatchesAndEndCleanlyWhenTheTreeCloses) {
  constexpr int kBatches = 40;
  std::atomic<bool> writing = true;
  std::atomic<int> torn = 0;
  std::atomic<int> failed = 0;
  std::vector<std::thread> reading;
  for (int i = 0; i < 8; ++i)
    reading.emplace_back([&] {
      while (writing) {
        // Each batch adds two rows: an odd count would be half a batch.
        auto answer = query(trees, tree, "SELECT count(*) AS n FROM t", {});
        if (!answer) ++failed;
        else if ((*answer)[0]["n"].get<int>() % 2 == 0) ++torn;
      }
    });
  for (int i = 0; i < kBatches; ++i)
    ASSERT_TRUE(execute_batch(trees, tree, {{"INSERT INTO t VALUES (?)", {i}}, {"INSERT INTO t VALUES (?)", {i}}}));
  writing = false;
  for (auto& thread : reading) thread.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(failed, 0);
  // One row from the set-up plus 40 batches of two makes 81.
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":81}])"));

  // Reads racing the close answer, are stopped by it, or find the tree gone.
  std::atomic<bool> closed = false;
  std::atomic<int> other = 0;
  reading.clear();
  for (int i = 0; i < 8; ++i)
    reading.emplace_back([&] {
      while (!closed) {
        auto answer = query(trees, tree, "SELECT count(*) AS n FROM t", {});
        bool gone = !answer && (answer.error().starts_with("unknown tree") ||
                                answer.error() == "database error: the tree was closed while its statement ran");
        if (!answer && !gone) ++other;
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(close_tree(trees, tree));
  // Set only after the close has returned, so the threads keep querying before, during and after
  // it.
  closed = true;
  for (auto& thread : reading) thread.join();
  EXPECT_EQ(other, 0);
}

TEST_F(TreeReadersTest, AReaderOpensOnlyTheFileTheTreeHasOpen) {
  auto folder = scratch.path() / "t.verdalin";
  std::filesystem::rename(folder, scratch.path() / "moved.verdalin");
  // Another tree where the first was: its rows must not be read as the open tree's.
  std::filesystem::create_directories(folder);
  auto other = create_tree(*app, trees, folder.string());
  ASSERT_TRUE(other);
  ASSERT_TRUE(execute_batch(trees, *other, {{"CREATE TABLE t (v)", {}}, {"INSERT INTO t VALUES (7), (8)", {}}}));
  // An idle reader would be lent without another look at the file, so no query runs on the first
  // tree before this. A new one is refused because the device and inode differ.
  EXPECT_FALSE(readers()->lend());
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":1}])"));
}

/// How many mappings of `file` this process holds.
int mappingsOf(const std::filesystem::path& file) {
  std::ifstream smaps("/proc/self/smaps");
  // The leading space makes the whole path match, not just the tail of a longer one.
  const std::string name = " " + file.string();
  int found = 0;
  for (std::string line; std::getline(smaps, line);)
    if (line.size() >= name.size() && line.ends_with(name)) ++found;
  return found;
}

TEST_F(TreeReadersTest, ReadersMapNoPartOfTheFileWhileTheTreesOwnConnectionDoes) {
  ASSERT_TRUE(execute_batch(
      trees, tree,
      {{"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 256) INSERT INTO t SELECT zeroblob(4000) FROM n",
        {}}}));
  std::filesystem::path file;
  // Out of the log and into the file, where a mapping would read them.
  auto checkpointed = withTree(trees, tree, [&](TreeConnection& connection) {
    file = connection.mainFile().value();
    return connection.control("PRAGMA wal_checkpoint(TRUNCATE)");
  });
  ASSERT_TRUE(checkpointed) << checkpointed.error();
  // Either 0 or 1, depending on whether the tree's own connection has mapped the file yet.
  const int before = mappingsOf(file);
  EXPECT_LE(before, 1);
  // Readers beside one another would each hold the same pages, each counted in the back end's size.
  auto pool = readers();
  std::list<TreeReaders::Lent> out;
  for (std::size_t i = 0; i < sideReaderCount(); ++i) {
    auto lent = pool->lend();
    ASSERT_TRUE(lent);
    ASSERT_EQ(sqlite3_exec(lent->handle(), "SELECT sum(length(v)) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    out.push_back(std::move(*lent));
  }
  // Compared while all the loans are still held, since a mapping would vanish with its connection.
  EXPECT_EQ(mappingsOf(file), before);
  auto readOwn = withTree(trees, tree, [&](TreeConnection& connection) -> std::expected<void, std::string> {
    if (sqlite3_exec(connection.handle(), "SELECT sum(length(v)) FROM t", nullptr, nullptr, nullptr) != SQLITE_OK)
      return std::unexpected(lastError(connection.handle()));
    return {};
  });
  ASSERT_TRUE(readOwn) << readOwn.error();
  // Shows that a mapping does get counted; without this, a `mappingsOf` that always found none
  // would pass the checks above.
  EXPECT_EQ(mappingsOf(file), 1);
}

}  // namespace
}  // namespace verdalin::db
