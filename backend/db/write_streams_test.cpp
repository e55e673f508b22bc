// Write streams through the page's commands, as the dispatcher answers them: the
// order of numbered batches, and what a stream refuses to a careless or hostile page.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>

#include "backend/app/test_app.hpp"
#include "write_streams.hpp"

namespace verdalin::db {
namespace {

using platform::Json;

// Each test gets its own app and one freshly created tree with a single table `t`, and speaks to
// them through named commands. `ok` is for calls that must succeed, `error` for the text of a
// refusal.
class WriteStreamsTest : public ::testing::Test {
 protected:
  app::TestApp testApp;
  std::string tree;

  void SetUp() override {
    // The tree has to be created here, not opened: only a tree its own connection created can be
    // filled in bulk.
    tree = ok("create_tree", {{"path", (testApp.home() / "Stamboom.verdalin").string()}}).get<std::string>();
    // The UNIQUE column gives the tests a batch that fails halfway: repeating a stored value
    // breaks the constraint.
    ok("execute_batch", {{"tree", tree}, {"statements", Json::parse(R"json([["CREATE TABLE t (v INTEGER UNIQUE)"]])json")}});
  }

  Json ok(const std::string& name, Json args, const std::string& window = "main") {
    auto answer = testApp.call(name, std::move(args), window);
    EXPECT_TRUE(std::holds_alternative<Json>(answer)) << name << ": " << app::errorOf(answer);
    return std::holds_alternative<Json>(answer) ? std::get<Json>(answer) : Json();
  }
  std::string error(const std::string& name, Json args, const std::string& window = "main") {
    return app::errorOf(testApp.call(name, std::move(args), window));
  }
  std::string open() { return ok("open_write_stream", {{"tree", tree}}).get<std::string>(); }
  // One statement run once per value: `insert({2, 1})` gives the rows `[[2],[1]]`, so 2 is
  // inserted before 1 is tried.
  static Json insert(std::initializer_list<int> values) {
    Json rows = Json::array();
    for (int value : values) rows.push_back(Json::array({value}));
    return Json::array({Json{{"sql", "INSERT INTO t (v) VALUES (?)"}, {"rows", rows}}});
  }
  static Json batch(const std::string& stream, std::uint64_t seq, Json statements) {
    return {{"stream", stream}, {"seq", seq}, {"statements", std::move(statements)}};
  }
  // `v` is not the primary key, so `rowid` is separate from it and follows the order of insertion.
  // The answer therefore shows the order in which the batches ran.
  Json values() { return ok("query", {{"tree", tree}, {"sql", "SELECT v FROM t ORDER BY rowid"}, {"params", Json::array()}}); }
  std::string openFilling(const std::string& of) {
    return ok("open_write_stream", {{"tree", of}, {"bulkFill", true}}).get<std::string>();
  }
  /// The journal mode and the disk waits of the tree's connection, as the page reads them.
  std::string durability(const std::string& of) {
    auto read = [&](const char* pragma) {
      return ok("query", {{"tree", of}, {"sql", std::string("PRAGMA ") + pragma}, {"params", Json::array()}})[0][pragma].dump();
    };
    return read("journal_mode") + " " + read("synchronous");
  }
};

/// What the page reads while a tree is filled in bulk, and in its usual mode.
constexpr const char* kFilling = R"("truncate" 0)";
// `dump()` keeps the quotes around text but puts none around numbers. For `synchronous`, 0 is OFF
// and 1 is NORMAL.
constexpr const char* kUsual = R"("wal" 1)";

TEST_F(WriteStreamsTest, BatchesRunInTheOrderOfTheirNumbersWhateverOrderTheyArriveIn) {
  auto stream = open();
  std::vector<std::future<platform::CommandAnswer>> answers;
  // `send` hands back a future, so all four batches can be under way at once. Waiting for batch
  // 3's answer before sending batch 0 would block until the turn limit gave the stream up.
  for (int seq : {3, 1, 2, 0}) answers.push_back(testApp.send("write_stream_batch", batch(stream, seq, insert({seq * 10, seq * 10 + 1}))));
  for (auto& answer : answers) {
    auto got = answer.get();
    ASSERT_TRUE(std::holds_alternative<Json>(got)) << app::errorOf(got);
    EXPECT_EQ(std::get<Json>(got)[0]["rows_affected"], 2);
  }
  EXPECT_EQ(values().dump(), R"json([{"v":0},{"v":1},{"v":10},{"v":11},{"v":20},{"v":21},{"v":30},{"v":31}])json");
  // The answer is the number of the next batch, which equals the count of those that ran: after
  // batch 3 it is 3 + 1 = 4.
  EXPECT_EQ(ok("close_write_stream", {{"stream", stream}}), 4);
  EXPECT_EQ(error("write_stream_batch", batch(stream, 4, insert({40}))), "write stream: unknown stream " + stream);
}

TEST_F(WriteStreamsTest, AFailedBatchIsUndoneAndStopsEveryLaterBatch) {
  auto stream = open();
  ok("write_stream_batch", batch(stream, 0, insert({1})));
  // This batch cannot run before batch 1. Whether it is already waiting when batch 1 fails or
  // arrives afterwards, it gets the same message, so the test does not depend on timing.
  auto waiting = testApp.send("write_stream_batch", batch(stream, 2, insert({3})));
  EXPECT_NE(error("write_stream_batch", batch(stream, 1, insert({2, 1}))), "");
  auto stopped = app::errorOf(waiting.get());
  EXPECT_TRUE(stopped.starts_with("write stream: stopped after a failed batch: ")) << stopped;
  EXPECT_EQ(error("write_stream_batch", batch(stream, 3, insert({4}))), stopped);
  EXPECT_EQ(error("close_write_stream", {{"stream", stream}}), stopped);
  // Batch 1 inserted 2 before the repeated 1 broke the constraint. The missing 2 shows that the
  // whole batch was rolled back.
  EXPECT_EQ(values().dump(), R"json([{"v":1}])json");
}

TEST_F(WriteStreamsTest, RefusesWhatAPageMustNotDo) {
  auto stream = open();
  ok("write_stream_batch", batch(stream, 0, insert({1})));
  struct Refused {
    Json args;
    std::string window;
    std::string error;
  };
  auto unknown = "write stream: unknown stream " + stream;
  // After batch 0 the turn is at 1, so numbers 1 to 8 are accepted and 1 + 8 = 9 is the first one
  // too far ahead. The last two cases fail while the arguments are read, so they do not stop the
  // stream. The third field is bound as `expected` because a local `error` would hide the helper
  // called in the loop.
  for (const auto& [args, window, expected] : std::vector<Refused>{
           {batch(stream, 0, insert({9})), "main", "write stream: batch 0 was sent before"},
           {batch(stream, 1 + kMaxBatchesAhead, insert({9})), "main", "write stream: batch 9 is too far ahead of batch 1"},
           {batch(stream, 1, insert({9})), "popout", unknown},
           {batch("0191a0b2-0000-7000-8000-000000000000", 1, insert({9})), "main",
            "write stream: unknown stream 0191a0b2-0000-7000-8000-000000000000"},
           {batch(stream, 1, Json::parse(R"json([{"sql":"INSERT INTO t (v) VALUES (?)","rows":[1]}])json")), "main",
            "invalid args `statements` for command `write_stream_batch`: invalid type: integer `1`, expected a sequence"},
           {{{"stream", stream}, {"seq", -1}, {"statements", insert({9})}}, "main",
            "invalid args `seq` for command `write_stream_batch`: invalid value: integer `-1`, expected u64"},
       }) {
    EXPECT_EQ(error("write_stream_batch", args, window), expected) << args.dump();
  }
  // A close from another window must leave the stream open; the next check still finds it, with
  // its turn at batch 1.
  EXPECT_EQ(error("close_write_stream", {{"stream", stream}}, "popout"), unknown);
  // The largest possible number goes through the same distance check, 18446744073709551615 against
  // 1 + 8, and is refused at once instead of waiting for its turn.
  EXPECT_EQ(error("write_stream_batch", batch(stream, std::numeric_limits<std::uint64_t>::max(), insert({9}))),
            "write stream: batch 18446744073709551615 is too far ahead of batch 1");
  ok("close_write_stream", {{"stream", stream}});

  // The page's SQL keeps its rules inside a stream: a refused statement stops it.
  for (const char* statements : {R"json([["ATTACH DATABASE '/tmp/x.sqlite' AS x"]])json",
                                 R"json([{"sql":"INSERT INTO t (v) VALUES (?)","rows":[[[[[1]]]]]}])json",
                                 R"json([{"sql":"INSERT INTO t (v) VALUES (?)","rows":[[1, 2]]}])json",
                                 R"json([["PRAGMA foreign_keys = OFF"]])json"}) {
    // Every statement needs a new stream, since a failed one runs nothing more. Closing it below
    // frees its place even though the close answers with the failure.
    auto refused = open();
    EXPECT_NE(error("write_stream_batch", batch(refused, 0, Json::parse(statements))), "") << statements;
    // This batch is valid by itself; it is refused because the failure of batch 0 was recorded in
    // the stream.
    EXPECT_TRUE(error("write_stream_batch", batch(refused, 1, insert({2}))).starts_with("write stream: stopped after a failed batch: "));
    EXPECT_NE(error("close_write_stream", {{"stream", refused}}), "");
  }
  EXPECT_EQ(values().dump(), R"json([{"v":1}])json");
  // The tree is looked up before any stream is made, so the error comes without the "write stream:
  // " prefix.
  EXPECT_EQ(error("open_write_stream", {{"tree", "no-such-tree"}}), "unknown tree no-such-tree");
}

TEST_F(WriteStreamsTest, ABatchNumberRunsOnceHoweverOftenItIsSent) {
  auto stream = open();
  auto first = testApp.send("write_stream_batch", batch(stream, 1, insert({2})));
  auto again = testApp.send("write_stream_batch", batch(stream, 1, insert({3})));
  ok("write_stream_batch", batch(stream, 0, insert({1})));
  // Which of the two calls claims number 1 first is not fixed, so the outcomes are compared as a
  // set without order. The loser gets the same message whether the winner is still waiting or has
  // already run.
  std::multiset<std::string> outcomes{app::errorOf(first.get()), app::errorOf(again.get())};
  EXPECT_EQ(outcomes, (std::multiset<std::string>{"<no error>", "write stream: batch 1 was sent before"}));
  // Only the count is checked, because the second row holds 2 or 3 depending on which call won.
  EXPECT_EQ(values().size(), 2u);
  EXPECT_EQ(ok("close_write_stream", {{"stream", stream}}), 2);
}

TEST_F(WriteStreamsTest, ClosingRefusesTheBatchesStillWaiting) {
  auto stream = open();
  auto waiting = testApp.send("write_stream_batch", batch(stream, 1, insert({2})));
  // Closing does not wait for the missing batch 0. It marks the stream closed and wakes the
  // waiting batch, which then gives up at once; no batch ran, so the answer is 0.
  EXPECT_EQ(ok("close_write_stream", {{"stream", stream}}), 0);
  // Refused as waiting when it came in time, else as a batch of a stream that is gone.
  auto refusal = app::errorOf(waiting.get());
  EXPECT_TRUE(refusal == "write stream: the stream was closed" || refusal == "write stream: unknown stream " + stream) << refusal;
  EXPECT_EQ(values().dump(), "[]");
}

TEST_F(WriteStreamsTest, AStreamLeftOpenHoldsNoTransactionAndTheirNumberIsBounded) {
  auto stream = open();
  ok("write_stream_batch", batch(stream, 0, insert({1})));
  // Other writes and a copy of the tree go on while the stream stays open.
  ok("execute_batch", {{"tree", tree}, {"statements", insert({2})}});
  ok("backup_tree", {{"tree", tree}, {"destPath", (testApp.home() / "Stamboom.verdalin/backups/copy.sqlite").string()}});
  EXPECT_EQ(values().dump(), R"json([{"v":1},{"v":2}])json");

  // The first stream is still open, so seven more reach the limit of eight and the ninth is
  // refused. Closing one makes room again.
  std::vector<std::string> more;
  while (more.size() + 1 < kMaxWriteStreams) more.push_back(open());
  EXPECT_EQ(error("open_write_stream", {{"tree", tree}}), "write stream: too many streams are open");
  ok("close_write_stream", {{"stream", more.back()}});
  more.back() = open();

  // Closing the tree ends what the stream can do; the stream says why.
  ok("close_tree", {{"tree", tree}});
  // The batch gets its turn and fails inside `execute_batch`, so it answers that error as it is.
  // The next one finds the failure recorded and gets it with the stream's prefix.
  EXPECT_EQ(error("write_stream_batch", batch(stream, 1, insert({3}))), "unknown tree " + tree);
  EXPECT_EQ(error("write_stream_batch", batch(stream, 2, insert({3}))),
            "write stream: stopped after a failed batch: unknown tree " + tree);
}

TEST_F(WriteStreamsTest, AStreamFillsTheTreeItsBackEndCreatedInBulkUntilItCloses) {
  auto stream = openFilling(tree);
  EXPECT_EQ(durability(tree), kFilling);
  ok("write_stream_batch", batch(stream, 0, insert({1})));
  // Writes beside the stream are part of the fill.
  ok("execute_batch", {{"tree", tree}, {"statements", insert({2})}});
  ok("write_stream_batch", batch(stream, 1, insert({3})));
  EXPECT_EQ(durability(tree), kFilling);
  // One fill at a time: a second stream writes the usual way, inside the fill.
  auto second = openFilling(tree);
  // This stream was not given the fill, so closing it must not end the one the first stream holds.
  EXPECT_EQ(ok("close_write_stream", {{"stream", second}}), 0);
  EXPECT_EQ(durability(tree), kFilling);
  // Only the stream's own batches count: the row written through `execute_batch` is not among the
  // 2.
  EXPECT_EQ(ok("close_write_stream", {{"stream", stream}}), 2);
  EXPECT_EQ(durability(tree), kUsual);
  EXPECT_EQ(values().dump(), R"json([{"v":1},{"v":2},{"v":3}])json");
  ok("close_tree", {{"tree", tree}});
  // A new connection has to find all three rows in the file, including the one written beside the
  // stream.
  auto reopened = ok("open_tree", {{"path", (testApp.home() / "Stamboom.verdalin").string()}}).get<std::string>();
  EXPECT_EQ(ok("query", {{"tree", reopened}, {"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}}).dump(), R"([{"n":3}])");
}

TEST_F(WriteStreamsTest, ATreeThatWasOpenedOrIsOpenTwiceIsWrittenTheUsualWay) {
  auto folder = (testApp.home() / "Stamboom.verdalin").string();
  auto writtenTheUsualWay = [&](const char* why, int value) {
    // Asking for a fill that cannot be had is no error: the stream opens and works like any other.
    auto stream = openFilling(tree);
    EXPECT_EQ(durability(tree), kUsual) << why;
    ok("write_stream_batch", batch(stream, 0, insert({value})));
    EXPECT_EQ(ok("close_write_stream", {{"stream", stream}}), 1) << why;
    EXPECT_EQ(durability(tree), kUsual) << why;
  };
  // A second connection on the file keeps the first from leaving the write-ahead log, even though
  // the first one created the tree.
  auto second = ok("open_tree", {{"path", folder}}).get<std::string>();
  writtenTheUsualWay("created, and open under a second id", 1);
  ok("close_tree", {{"tree", second}});
  // With both connections closed, the next case rests only on the tree being opened, not on
  // another connection in the way.
  ok("close_tree", {{"tree", tree}});
  tree = ok("open_tree", {{"path", folder}}).get<std::string>();
  writtenTheUsualWay("opened, not created", 2);
  EXPECT_EQ(values().dump(), R"json([{"v":1},{"v":2}])json");
}

TEST_F(WriteStreamsTest, AFailedBatchEndsTheFillAtOnce) {
  auto stream = openFilling(tree);
  ok("write_stream_batch", batch(stream, 0, insert({1})));
  EXPECT_NE(error("write_stream_batch", batch(stream, 1, insert({2, 1}))), "");
  // Read before the stream is closed, so it is the failure itself that ended the fill.
  EXPECT_EQ(durability(tree), kUsual);
  EXPECT_TRUE(error("close_write_stream", {{"stream", stream}}).starts_with("write stream: stopped after a failed batch: "));
  // The failed batch took the fill from the stream, so the close has none left to end.
  EXPECT_EQ(durability(tree), kUsual);
  EXPECT_EQ(values().dump(), R"json([{"v":1}])json");
}

TEST_F(WriteStreamsTest, ClosingTheTreeMidFillLeavesItInItsUsualModeOnDisk) {
  auto stream = openFilling(tree);
  ok("write_stream_batch", batch(stream, 0, insert({1})));
  ok("close_tree", {{"tree", tree}});
  // The tree is gone from the registry, so there is no fill left to end and that counts as
  // success. The stream still answers the one batch it ran.
  EXPECT_EQ(ok("close_write_stream", {{"stream", stream}}), 1);
  auto database = testApp.home() / "Stamboom.verdalin/tree.sqlite";
  // In truncate mode SQLite keeps the journal file and only cuts it to zero length, so its absence
  // shows that the mode was really left.
  EXPECT_FALSE(std::filesystem::exists(database.string() + "-journal"));
  tree = ok("open_tree", {{"path", database.string()}}).get<std::string>();
  EXPECT_EQ(durability(tree), kUsual);
  EXPECT_EQ(values().dump(), R"json([{"v":1}])json");
}

TEST_F(WriteStreamsTest, ThePageCannotLeaveTheLogItselfNorAskForAFillInAnotherForm) {
  auto stream = openFilling(tree);
  for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA journal_mode = DELETE"})
    EXPECT_NE(error("execute_batch", {{"tree", tree}, {"statements", Json::array({Json::array({pragma})})}}), "") << pragma;
  EXPECT_EQ(durability(tree), kFilling);
  ok("close_write_stream", {{"stream", stream}});
  // A string in place of a boolean is refused while the arguments are read, so no fill begins and
  // the tree stays in its usual mode.
  EXPECT_TRUE(error("open_write_stream", {{"tree", tree}, {"bulkFill", "yes"}})
                  .starts_with("invalid args `bulkFill` for command `open_write_stream`: "));
  EXPECT_EQ(durability(tree), kUsual);
}

}  // namespace
}  // namespace verdalin::db
