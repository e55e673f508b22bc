// A tree's life through the page's commands, as the dispatcher answers them.
#include <gtest/gtest.h>

#include "backend/app/test_app.hpp"

namespace verdalin::db {
namespace {

using platform::Json;

class TreeCommandsTest : public ::testing::Test {
 protected:
  app::TestApp testApp;
  std::string folder = (testApp.home() / "Stamboom.verdalin").string();

  Json ok(const std::string& name, Json args) {
    auto answer = testApp.call(name, std::move(args));
    EXPECT_TRUE(std::holds_alternative<Json>(answer)) << name << ": " << app::errorOf(answer);
    return std::holds_alternative<Json>(answer) ? std::get<Json>(answer) : Json();
  }
  std::string error(const std::string& name, Json args) { return app::errorOf(testApp.call(name, std::move(args))); }
};

TEST_F(TreeCommandsTest, BatchesAreAppliedInTheOrderTheyWereSent) {
  auto tree = ok("create_tree", {{"path", folder}}).get<std::string>();
  ok("execute_batch", {{"tree", tree}, {"statements", Json::parse(R"json([["CREATE TABLE t (v INTEGER)"]])json")}});
  constexpr int kBatches = 60;
  std::vector<std::future<platform::CommandAnswer>> answers;
  for (int i = 0; i < kBatches; ++i) {
    Json statements = Json::array({Json{{"sql", "INSERT INTO t (v) VALUES (?)"}, {"params", {i}}}});
    answers.push_back(testApp.send("execute_batch", {{"tree", tree}, {"statements", statements}}));
  }
  for (auto& answer : answers) EXPECT_TRUE(std::holds_alternative<Json>(answer.get()));
  auto rows = ok("query", {{"tree", tree}, {"sql", "SELECT v FROM t ORDER BY rowid"}, {"params", Json::array()}});
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kBatches));
  for (int i = 0; i < kBatches; ++i) EXPECT_EQ(rows[i]["v"], i);
}

TEST_F(TreeCommandsTest, CreateFillQueryBackUpRestorePruneListAndDelete) {
  auto tree = ok("create_tree", {{"path", folder}}).get<std::string>();
  auto batch = ok("execute_batch", {{"tree", tree},
                                    {"statements", Json::parse(R"json([["CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)"],
                                       ["INSERT INTO meta VALUES ('schema_version', '1')"],
                                       ["CREATE TABLE p (id INTEGER PRIMARY KEY, big)"],
                                       {"sql":"INSERT INTO p (big) VALUES (?)","params":[9007199254740993]}])json")}});
  EXPECT_EQ(batch.dump(), R"([{"last_insert_rowid":0,"rows_affected":0},{"last_insert_rowid":1,"rows_affected":1},)"
                          R"({"last_insert_rowid":1,"rows_affected":1},{"last_insert_rowid":1,"rows_affected":1}])");
  auto second = ok("open_tree", {{"path", folder}}).get<std::string>();
  EXPECT_NE(second, tree);
  EXPECT_EQ(ok("query", {{"tree", second}, {"sql", "SELECT big AS b, 2 AS a FROM p"}, {"params", Json::array()}}).dump(),
            R"([{"a":2,"b":9007199254740993}])");

  auto copy = folder + "/backups/pre-import-2024-01-01T00-00-00-000Z.sqlite";
  EXPECT_EQ(ok("backup_tree", {{"tree", tree}, {"destPath", copy}}), nullptr);
  ok("execute_batch", {{"tree", tree}, {"statements", Json::parse(R"([["DELETE FROM p"]])")}});
  EXPECT_EQ(error("restore_backup", {{"treePath", folder}, {"backupPath", copy}}), "tree is still open");
  EXPECT_EQ(ok("close_tree", {{"tree", tree}}), nullptr);
  EXPECT_EQ(ok("close_tree", {{"tree", second}}), nullptr);
  EXPECT_EQ(error("query", {{"tree", tree}, {"sql", "SELECT 1"}, {"params", Json::array()}}), "unknown tree " + tree);
  EXPECT_EQ(ok("restore_backup", {{"treePath", folder}, {"backupPath", copy}}), nullptr);
  auto reopened = ok("open_tree", {{"path", folder}}).get<std::string>();
  EXPECT_EQ(ok("query", {{"tree", reopened}, {"sql", "SELECT count(*) AS n FROM p"}, {"params", Json::array()}}).dump(),
            R"([{"n":1}])");
  EXPECT_EQ(ok("prune_backups", {{"treePath", folder}, {"prefix", "pre-import-"}, {"keep", 0}}), 1);

  EXPECT_EQ(ok("add_recent", {{"path", folder}}), nullptr);
  EXPECT_EQ(ok("list_recent", Json::object()), Json::array({folder}));
  EXPECT_EQ(error("delete_tree", {{"path", folder}}), "this tree is open");
  ok("close_tree", {{"tree", reopened}});
  EXPECT_EQ(ok("delete_tree", {{"path", folder}}), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(TreeCommandsTest, CompactStatementsRunOncePerParameterRowUnderTheSameRules) {
  auto tree = ok("create_tree", {{"path", folder}}).get<std::string>();
  ok("execute_batch", {{"tree", tree}, {"statements", Json::parse(R"json([["CREATE TABLE p (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"]])json")}});
  auto batch = ok("execute_batch", {{"tree", tree},
                                    {"statements", Json::parse(R"json([{"sql":"INSERT INTO p (id, name) VALUES (?, ?)",
                                       "rows":[[1,"a"],[2,"b"],[3,"b64:AAE="]]}])json")}});
  EXPECT_EQ(batch.dump(), R"json([{"last_insert_rowid":3,"rows_affected":3}])json");

  // A failing row takes the whole batch back, rows before it and earlier statements included.
  Json rows = Json::array({Json::array({4, "c"}), Json::array({5, nullptr})});
  Json undone = Json::array({Json::array({"DELETE FROM p"}), Json{{"sql", "INSERT INTO p (id, name) VALUES (?, ?)"}, {"rows", rows}}});
  auto rolledBack = error("execute_batch", {{"tree", tree}, {"statements", undone}});
  EXPECT_NE(rolledBack, "");
  auto count = [&] { return ok("query", {{"tree", tree}, {"sql", "SELECT count(*) AS n FROM p"}, {"params", Json::array()}})[0]["n"]; };
  EXPECT_EQ(count(), 3);

  struct Refused {
    const char* statements;
    const char* error;
  };
  for (const auto& [statements, expected] : std::vector<Refused>{
           {R"json([{"sql":"INSERT INTO p (id, name) VALUES (?, ?)","params":[6,"d"],"rows":[[7,"e"]]}])json",
            "invalid args `statements` for command `execute_batch`: a statement has either `params` or `rows`, not both"},
           {R"json([{"sql":"INSERT INTO p (id, name) VALUES (?, ?)","rows":[6,"d"]}])json",
            "invalid args `statements` for command `execute_batch`: invalid type: integer `6`, expected a sequence"},
           {R"json([{"sql":"INSERT INTO p (id, name) VALUES (?, ?)","rows":[[6,{"name":"d"}]]}])json", nullptr},
           {R"json([{"sql":"INSERT INTO p (id, name) VALUES (?, ?)","rows":[[6]]}])json", nullptr},
           {R"json([{"sql":"ATTACH DATABASE ? AS other","rows":[["/tmp/other.sqlite"]]}])json", nullptr},
           {R"json([{"sql":"PRAGMA foreign_keys = OFF","rows":[[]]}])json", nullptr},
       }) {
    auto refusal = error("execute_batch", {{"tree", tree}, {"statements", Json::parse(statements)}});
    if (expected) EXPECT_EQ(refusal, expected) << statements;
    else EXPECT_NE(refusal, "") << statements;
  }
  EXPECT_EQ(count(), 3);
  ok("close_tree", {{"tree", tree}});
}

// The page's calls arrive as text, whose compact rows are bound where they lie; calls
// made of JSON values take the other road. Both must answer and write alike.
TEST_F(TreeCommandsTest, BatchesSentAsTextAnswerAndWriteAsTheirJsonValues) {
  auto tree = ok("create_tree", {{"path", folder}}).get<std::string>();
  ok("execute_batch", {{"tree", tree}, {"statements", Json::parse(R"json([["CREATE TABLE t (a, b CHECK (b IS NOT 'stop'))"]])json")}});
  auto contents = [&] {
    return ok("query", {{"tree", tree}, {"sql", "SELECT a, typeof(a) AS ta, b, typeof(b) AS tb FROM t ORDER BY rowid"}, {"params", Json::array()}});
  };
  auto answerText = [](const platform::CommandAnswer& answer) {
    return std::holds_alternative<Json>(answer) ? std::get<Json>(answer).dump() : "error: " + app::errorOf(answer);
  };
  const std::string insert = R"j("sql":"INSERT INTO t (a, b) VALUES (?, ?)")j";
  struct Case {
    std::string statements;
    std::size_t rowsWritten;
  };
  for (const auto& [statements, rowsWritten] : std::vector<Case>{
           {"[{" + insert + R"j(,"rows":[["Jan",1],[null,-7],[2.5,true],["b64:AAEC",18446744073709551615],["zeg \"hoi\"\n\u00e9\u0000x",false],[9007199254740993,0]]}])j", 6},
           {"[{" + insert + R"j(,"rows":[]}])j", 0},
           {R"j([["INSERT INTO t (a, b) VALUES (1, 2)"],{"sql":"INSERT INTO nowhere VALUES (?, ?)",)j" + insert + R"j(,"rows":[[3,4]]},{)j" + insert + R"j(,"params":["p",5]}])j", 3},
           {"[{" + insert + R"j(,"rows":[["x",1],["y","stop"]]}])j", 0},
           {"[{" + insert + R"j(,"rows":[["b64:!!",1]]}])j", 0},
           {"[{" + insert + R"j(,"rows":[[[1],2]]}])j", 0},
           {"[{" + insert + R"j(,"rows":[["x"]]}])j", 0},
           {"[{" + insert + R"j(,"rows":[["x",1],"y"]}])j", 0},
           {"[{" + insert + R"j(,"params":[1,2],"rows":[[1,2]]}])j", 0},
           {R"j([{"sql":1,"rows":[[1,2]]}])j", 0},
           {R"j({"sql":"DELETE FROM t"})j", 0},
       }) {
    auto asValues = answerText(testApp.call("execute_batch", {{"tree", tree}, {"statements", Json::parse(statements)}}));
    auto writtenFromValues = contents();
    ok("execute_batch", {{"tree", tree}, {"statements", Json::parse(R"([["DELETE FROM t"]])")}});
    auto asText = answerText(testApp.callWithText("execute_batch", R"j({"tree":")j" + tree + R"j(","statements":)j" + statements + "}"));
    EXPECT_EQ(asText, asValues) << statements;
    EXPECT_EQ(contents(), writtenFromValues) << statements;
    EXPECT_EQ(writtenFromValues.size(), rowsWritten) << statements;
    ok("execute_batch", {{"tree", tree}, {"statements", Json::parse(R"([["DELETE FROM t"]])")}});
  }
  ok("close_tree", {{"tree", tree}});
}

TEST_F(TreeCommandsTest, RowsAsArraysTravelAsWrittenJsonUnderTheRulesOfQuery) {
  auto tree = ok("create_tree", {{"path", folder}}).get<std::string>();
  ok("execute_batch", {{"tree", tree}, {"statements", Json::parse(R"json([["CREATE TABLE p (id INTEGER PRIMARY KEY, name TEXT)"],
                                       {"sql":"INSERT INTO p (name) VALUES (?)","rows":[["a"],[null]]}])json")}});
  auto answer = testApp.call("query_rows", {{"tree", tree}, {"sql", "SELECT id, name FROM p WHERE id >= ? ORDER BY id"}, {"params", {1}}});
  ASSERT_TRUE(std::holds_alternative<platform::JsonText>(answer)) << app::errorOf(answer);
  EXPECT_EQ(std::get<platform::JsonText>(answer).text, R"([[1,"a"],[2,null]])");
  EXPECT_EQ(error("query_rows", {{"tree", tree}, {"sql", "ATTACH DATABASE '/tmp/other.sqlite' AS other"}, {"params", Json::array()}}),
            error("query", {{"tree", tree}, {"sql", "ATTACH DATABASE '/tmp/other.sqlite' AS other"}, {"params", Json::array()}}));
  EXPECT_EQ(error("query_rows", {{"tree", tree}, {"sql", "SELECT 1"}}),
            "invalid args `params` for command `query_rows`: command query_rows missing required key params");
  ok("close_tree", {{"tree", tree}});
}

TEST_F(TreeCommandsTest, MalformedArgumentsAreRefusedBeforeAnythingRuns) {
  EXPECT_EQ(error("create_tree", Json::object()), "invalid args `path` for command `create_tree`: command create_tree missing required key path");
  EXPECT_EQ(error("execute_batch", {{"tree", "t"}, {"statements", Json::parse(R"([["SELECT 1", [], "x"]])")}}),
            "invalid args `statements` for command `execute_batch`: invalid length 3, expected [sql] or [sql, params]");
  EXPECT_EQ(error("read_file", {{"path", "/etc/hosts"}}), "not an allowed path: /etc/hosts");
  EXPECT_EQ(ok("path_exists", {{"path", "/etc/hosts"}}), false);
}

}  // namespace
}  // namespace verdalin::db
