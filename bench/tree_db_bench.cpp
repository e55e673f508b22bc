// The command bodies of execute_batch and query alone, without the transport's JSON
// reading and writing: 100,000 single-row INSERTs into a fresh tree, or a query of
// 100,000 rows (the median of five runs). `tree_db_bench execute-batch` or
// `tree_db_bench query` prints "<name>-body: N rows/s".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/db/query.hpp"
#include "backend/db/tree_registry.hpp"
#include "platform/core/scratch_folder.hpp"

namespace {

using namespace verdalin;
constexpr int kRows = 100000;
constexpr int kQueryRuns = 5;
/// The rows the query reads, made by SQLite itself so that the bench's own
/// statements do not crowd the heap the query allocates from.
constexpr const char* kFillPersons =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
    "INSERT INTO person SELECT 'p' || (1000000 + i), 'Given ' || i, 'Surname ' || (i % 977), 1800 + i % 200 FROM n";

std::vector<db::Statement> insertRows() {
  std::vector<db::Statement> statements;
  statements.reserve(kRows);
  for (int i = 0; i < kRows; ++i)
    statements.push_back({"INSERT INTO person (id, given, surname, born) VALUES (?, ?, ?, ?)",
                          {"p" + std::to_string(1000000 + i), "Given " + std::to_string(i),
                           "Surname " + std::to_string(i % 977), 1800 + i % 200}});
  return statements;
}

long rowsPerSecond(std::chrono::steady_clock::duration spent) {
  return static_cast<long>(kRows / std::chrono::duration<double>(spent).count());
}

}  // namespace

int main(int argc, char** argv) {
  std::string measure = argc > 1 ? argv[1] : "";
  if (measure != "execute-batch" && measure != "query") {
    std::fprintf(stderr, "usage: tree_db_bench execute-batch|query\n");
    return 2;
  }
  testing::ScratchFolder scratch;
  auto app = testing::appIn(scratch.path());
  db::Trees trees;
  auto tree = db::create_tree(*app, trees, scratch / "bench.verdalin").value();
  db::execute_batch(trees, tree, {{"CREATE TABLE person (id TEXT PRIMARY KEY, given TEXT, surname TEXT, born INTEGER)", {}}})
      .value();
  if (measure == "execute-batch") {
    auto statements = insertRows();
    auto start = std::chrono::steady_clock::now();
    auto inserted = db::execute_batch(trees, tree, statements);
    auto spent = std::chrono::steady_clock::now() - start;
    if (!inserted) return std::fprintf(stderr, "%s\n", inserted.error().c_str()), 1;
    std::printf("execute-batch-body: %ld rows/s\n", rowsPerSecond(spent));
    return 0;
  }

  db::execute_batch(trees, tree, {{kFillPersons, {kRows}}}).value();
  // The median of several runs: the first ones also pay for the heap's first growth.
  std::vector<std::chrono::steady_clock::duration> runs;
  for (int run = 0; run < kQueryRuns; ++run) {
    auto start = std::chrono::steady_clock::now();
    auto rows = db::query(trees, tree, "SELECT id, given, surname, born FROM person", {});
    runs.push_back(std::chrono::steady_clock::now() - start);
    if (!rows || rows->size() != kRows) return std::fprintf(stderr, "the query did not answer every row\n"), 1;
  }
  std::sort(runs.begin(), runs.end());
  std::printf("query-body: %ld rows/s\n", rowsPerSecond(runs[runs.size() / 2]));
}
