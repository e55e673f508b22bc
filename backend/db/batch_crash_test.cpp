#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "query.hpp"
#include "scratch_folder.hpp"
#include "tree_registry.hpp"

namespace verdalin::db {
namespace {

namespace fs = std::filesystem;
using platform::Json;

constexpr std::size_t kLongBatchStatements = 100000;
/// The write-ahead log passes this size well before the long batch could commit.
constexpr std::uintmax_t kWalBytesMidBatch = 4 * 1024 * 1024;

/// The child: one committed row, then a long batch that the parent kills.
[[noreturn]] void runLongBatch(const std::string& treePath, int ready) {
  auto app = testing::appIn(fs::path(treePath).parent_path());
  Trees trees;
  auto tree = create_tree(*app, trees, treePath);
  if (!tree || !execute_batch(trees, *tree, {{"CREATE TABLE t (v BLOB)", {}}, {"INSERT INTO t VALUES (x'00')", {}}}))
    ::_exit(2);
  if (::write(ready, "r", 1) != 1) ::_exit(3);
  std::vector<Statement> statements(kLongBatchStatements, Statement{"INSERT INTO t VALUES (randomblob(1000))", {}});
  auto done = execute_batch(trees, *tree, statements);
  ::_exit(done ? 0 : 4);
}

TEST(BatchCrashTest, KillingTheProcessMidBatchLeavesTheTreeConsistentAndTheBatchUndone) {
  testing::ScratchFolder scratch;
  auto treePath = scratch / "t.verdalin";
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) runLongBatch(treePath, pipeEnds[1]);
  ::close(pipeEnds[1]);
  char ready = 0;
  ASSERT_EQ(::read(pipeEnds[0], &ready, 1), 1);
  ::close(pipeEnds[0]);

  auto wal = fs::path(treePath) / "tree.sqlite-wal";
  std::error_code error;
  while (fs::file_size(wal, error) < kWalBytesMidBatch || error)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the batch ended before it was killed";

  auto app = testing::appIn(scratch.path());
  Trees trees;
  auto tree = open_tree(*app, trees, treePath);
  ASSERT_TRUE(tree) << tree.error();
  EXPECT_EQ(query(trees, *tree, "PRAGMA integrity_check", {}).value(), Json::parse(R"([{"integrity_check":"ok"}])"));
  EXPECT_EQ(query(trees, *tree, "SELECT count(*) AS n FROM t", {}).value(), Json::parse(R"([{"n":1}])"));
  EXPECT_TRUE(execute_batch(trees, *tree, {{"INSERT INTO t VALUES (x'01')", {}}}));
}

}  // namespace
}  // namespace verdalin::db
