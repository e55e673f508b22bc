/*
 * Forks a child that commits one row to a new tree and then starts a batch far too long to finish.
 * The parent waits for a byte on a pipe, watches a database file grow, kills the child and reopens
 * the tree to check what survived. The child reports a failed step only through its exit code,
 * which the parent sees as a missing byte or as a status without a signal.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/core/scratch_folder.hpp"
#include "query.hpp"
#include "tree_registry.hpp"
#include "write_streams.hpp"

namespace verdalin::db {
namespace {

namespace fs = std::filesystem;
using platform::Json;

// At 1000 random bytes a row this is about 100 MB, some 24 times the size at which the parent
// kills.
constexpr std::size_t kLongBatchStatements = 100000;
/// The file that grows well before the long batch could commit passes this size.
constexpr std::uintmax_t kBytesMidBatch = 4 * 1024 * 1024;

struct CrashCase {
  const char* name;
  /// Written in a stream that fills the new tree in bulk.
  bool bulkFill;
  /// Where the uncommitted pages go: the write-ahead log, or, once the cache is full, the file itself.
  const char* growing;
};

/// The child: one committed row, then a long batch that the parent kills.
[[noreturn]] void runLongBatch(const std::string& treePath, int ready, bool bulkFill) {
  auto app = testing::appIn(fs::path(treePath).parent_path());
  Trees trees;
  WriteStreams streams;
  auto tree = create_tree(*app, trees, treePath);
  if (!tree) ::_exit(2);
  std::optional<std::string> stream;
  // A failed opening still leaves a value here, so writes keep to the stream path instead of
  // falling back to `execute_batch`.
  if (bulkFill) stream = open_write_stream(streams, trees, *tree, true, "main").value_or("");
  std::uint64_t seq = 0;
  auto write = [&](const std::vector<Statement>& statements) {
    return stream ? write_stream_batch(streams, trees, *stream, seq++, statements, "main")
                  : execute_batch(trees, *tree, statements);
  };
  if (!write({{"CREATE TABLE t (v BLOB)", {}}, {"INSERT INTO t VALUES (x'00')", {}}})) ::_exit(3);
  auto mode = query(trees, *tree, "PRAGMA journal_mode", {});
  // The parent watches the one file this mode makes grow, so another mode ends the child before it
  // reports ready.
  if (!mode || (*mode)[0]["journal_mode"] != (bulkFill ? "truncate" : "wal")) ::_exit(6);
  if (::write(ready, "r", 1) != 1) ::_exit(4);
  std::vector<Statement> statements(kLongBatchStatements, Statement{"INSERT INTO t VALUES (randomblob(1000))", {}});
  ::_exit(write(statements) ? 0 : 5);
}

class BatchCrashTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(BatchCrashTest, KillingTheProcessMidBatchLeavesTheTreeConsistentInItsUsualModeAndTheBatchUndone) {
  testing::ScratchFolder scratch;
  auto treePath = scratch / "t.verdalin";
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // No tree is open in the parent yet, so no SQLite connection is carried across the fork.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) runLongBatch(treePath, pipeEnds[1], GetParam().bulkFill);
  ::close(pipeEnds[1]);
  char ready = 0;
  // With the parent's write end closed, a child that exits early makes this return 0 instead of
  // blocking.
  ASSERT_EQ(::read(pipeEnds[0], &ready, 1), 1);
  ::close(pipeEnds[0]);

  auto growing = fs::path(treePath) / GetParam().growing;
  std::error_code error;
  // For a missing file the size is the largest `uintmax_t`, which would end the loop, so `error`
  // keeps it waiting.
  while (fs::file_size(growing, error) < kBytesMidBatch || error)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // `kill` also succeeds on an exited child not yet waited for; only the status tells the two
  // apart.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the batch ended before it was killed";

  auto app = testing::appIn(scratch.path());
  Trees trees;
  auto tree = open_tree(*app, trees, treePath);
  ASSERT_TRUE(tree) << tree.error();
  EXPECT_EQ(query(trees, *tree, "PRAGMA integrity_check", {}).value(), Json::parse(R"([{"integrity_check":"ok"}])"));
  // Holds for the bulk fill too, though its child was writing in truncate mode.
  EXPECT_EQ(query(trees, *tree, "PRAGMA journal_mode", {}).value(), Json::parse(R"([{"journal_mode":"wal"}])"));
  EXPECT_EQ(query(trees, *tree, "SELECT count(*) AS n FROM t", {}).value(), Json::parse(R"([{"n":1}])"));
  EXPECT_TRUE(execute_batch(trees, *tree, {{"INSERT INTO t VALUES (x'01')", {}}}));
}

INSTANTIATE_TEST_SUITE_P(Batches, BatchCrashTest,
                         ::testing::Values(CrashCase{"Plain", false, "tree.sqlite-wal"},
                                           CrashCase{"BulkFill", true, "tree.sqlite"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace verdalin::db
