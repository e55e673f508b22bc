/*
 * Checks the bounds on page SQL through the real query and batch calls: running time, places to
 * run, the size of one value and the size of an answer. Each fixture passes its own limits to the
 * trees it opens, short where a limit should strike and very long where it must not interfere.
 * Tests of closing run the endless query on a second thread and watch the running and waiting
 * counts to know when to act.
 */
#include "page_sql_limits.hpp"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "query.hpp"
#include "platform/core/scratch_folder.hpp"
#include "tree_registry.hpp"

namespace verdalin::db {
namespace {

using namespace std::chrono_literals;
using platform::Json;

// The recursion has no end, and count(*) gives its row only after the last input row, so this
// query never answers by itself and never grows an answer that could hit the size cap.
constexpr const char* kEndless =
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n";

class PageSqlLimitsTest : public ::testing::Test {
 protected:
  explicit PageSqlLimitsTest(PageSqlLimits limits = {}) : trees(limits) {}

  std::string create(const std::string& name) { return create_tree(*app, trees, scratch / name).value(); }

  /// Waits, without a time limit of its own, until `count` answers `expected`.
  template <class Count>
  static void awaitCount(Count count, std::size_t expected) {
    while (count() != expected) std::this_thread::sleep_for(1ms);
  }

  testing::ScratchFolder scratch;
  std::unique_ptr<platform::App> app = testing::appIn(scratch.path());
  // Declared last, so destroyed first: the trees go before the app and the folder they were made
  // with.
  Trees trees;
};

class ShortTimeLimitTest : public PageSqlLimitsTest {
 protected:
  // Two different times, so that the error text shows which of the limits stopped the call.
  ShortTimeLimitTest() : PageSqlLimitsTest({.time = 100ms, .batchTime = 200ms}) {}
};

TEST_F(ShortTimeLimitTest, AnEndlessQueryIsStoppedAtTheTimeLimitAndTheTreeGoesOn) {
  auto tree = create("t.verdalin");
  const std::string stopped = "timeout: the statement ran longer than 100 ms and was stopped";
  EXPECT_EQ(query(trees, tree, kEndless, {}).error(), stopped);
  EXPECT_EQ(query_rows(trees, tree, kEndless, {}).error(), stopped);
  // A table for the batch below to fill; it starts with no rows.
  ASSERT_TRUE(execute_batch(trees, tree, {{"CREATE TABLE n (x INTEGER)", {}}}));
  // On the tree's own connection, and in a batch, which has a limit of its own and is rolled back whole.
  std::string endlessInsert = "INSERT INTO n WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c";
  // The first insert succeeds and the second never ends, so the batch fails with one row already
  // written in its transaction.
  EXPECT_EQ(execute_batch(trees, tree, {{"INSERT INTO n VALUES (0)", {}}, {endlessInsert, {}}}).error(),
            "timeout: the statement ran longer than 200 ms and was stopped");
  // Zero rows shows that the finished insert of the row 0 was undone too, and that the tree still
  // answers after three stopped calls.
  EXPECT_EQ(query(trees, tree, "SELECT count(*) AS n FROM n", {}).value(), Json::parse(R"([{"n":0}])"));
}

class LongTimeLimitTest : public PageSqlLimitsTest {
 protected:
  // An hour rules out the time limit as the cause of a stop, and a single place makes a second
  // query wait for the first.
  LongTimeLimitTest() : PageSqlLimitsTest({.time = 1h, .batchTime = 1h, .running = 1}) {}
};

TEST_F(LongTimeLimitTest, ClosingATreeStopsItsRunningQueryWhileOtherTreesWaitForNothingButAPlace) {
  auto busy = create("busy.verdalin");
  auto endless = std::async(std::launch::async, [&] { return query(trees, busy, kEndless, {}); });
  // Closing before the query has its place could end it for another reason than the one tested.
  awaitCount([&] { return trees.pageSql.running(); }, 1);
  // Other trees open and are made meanwhile; their queries wait for the one place.
  auto other = create("other.verdalin");
  auto waiting = std::async(std::launch::async, [&] { return query(trees, other, "SELECT 1 AS one", {}); });
  // Only once this query is counted as waiting is it certain that the close below is what lets it
  // run.
  awaitCount([&] { return trees.pageSql.waiting(); }, 1);
  // Stopping the endless query frees the one place, which the waiting query on the other tree then
  // takes.
  ASSERT_TRUE(close_tree(trees, busy));
  EXPECT_EQ(endless.get().error(), "database error: the tree was closed while its statement ran");
  EXPECT_EQ(waiting.get().value(), Json::parse(R"([{"one":1}])"));
  // The closed tree's id is no longer known, so a new query fails before any SQL runs.
  EXPECT_EQ(query(trees, busy, "SELECT 1", {}).error(), unknownTree(busy));
}

TEST_F(LongTimeLimitTest, ClosingStopsAQueryOnTheTreesOwnConnection) {
  auto busy = create("busy.verdalin");
  // A pragma keeps the read on the tree's own connection.
  std::string endlessWithPragma =
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n, pragma_user_version";
  auto endless = std::async(std::launch::async, [&] { return query(trees, busy, endlessWithPragma, {}); });
  awaitCount([&] { return trees.pageSql.running(); }, 1);
  ASSERT_TRUE(close_tree(trees, busy));
  EXPECT_EQ(endless.get().error(), "database error: the tree was closed while its statement ran");
}

TEST_F(PageSqlLimitsTest, AValueBeyondTheBoundIsRefusedAndOneAtItIsMade) {
  auto tree = create("t.verdalin");
  auto sized = [&](std::int64_t bytes) { return query(trees, tree, "SELECT length(randomblob(?)) AS n", {bytes}); };
  // The bound itself, 67108864 bytes, is still allowed; one byte more is refused below.
  EXPECT_EQ(sized(kMaxSqlValueBytes).value(), Json::parse(R"([{"n":)" + std::to_string(kMaxSqlValueBytes) + "}]"));
  EXPECT_EQ(sized(kMaxSqlValueBytes + 1).error(), "database error: string or blob too big");
  EXPECT_EQ(sized(1'000'000'000).error(), "database error: string or blob too big");
}

TEST_F(PageSqlLimitsTest, AnAnswerAtTheCapIsGivenAndOneRowMoreIsRefusedInBothForms) {
  // Rows of one value of a hundred characters: as arrays of values ten rows take 1,050
  // bytes; as objects they count 125 bytes a row (name, text and punctuation).
  std::string rows = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT ?) SELECT printf('%0100d', x) AS v FROM n";
  // Gives an empty text for a success, so the checks below compare with "" when the answer should
  // fit.
  auto failure = [](const auto& answer) { return answer ? std::string() : answer.error(); };
  int made = 0;
  auto withCap = [&](std::size_t cap, auto read) {
    // The cap is fixed when the trees are made, so each read gets its own trees, and the counter
    // gives each its own file name.
    Trees capped({.answerBytes = cap});
    auto tree = create_tree(*app, capped, scratch / ("capped-" + std::to_string(++made) + ".verdalin")).value();
    return read(capped, tree);
  };
  auto asObjects = [&](int count) {
    // The count is bound to the LIMIT, which ends the recursion. Eleven rows count 11 * 125 = 1375
    // bytes, past the cap of 1250.
    return withCap(1250, [&](Trees& capped, const std::string& tree) { return failure(query(capped, tree, rows, {count})); });
  };
  auto asArrays = [&](int count) {
    // Ten rows fill the cap of 1050 exactly; an eleventh brings the answer to 1155.
    return withCap(1050, [&](Trees& capped, const std::string& tree) { return failure(query_rows(capped, tree, rows, {count})); });
  };
  EXPECT_EQ(asObjects(10), "");
  EXPECT_EQ(asObjects(11), "too_large: the query's answer exceeds 1250 bytes");
  EXPECT_EQ(asArrays(10), "");
  EXPECT_EQ(asArrays(11), "too_large: the query's answer exceeds 1050 bytes");
}

}  // namespace
}  // namespace verdalin::db
