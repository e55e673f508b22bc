/*
 * Runs queries and batches against the one open tree that the base fixture supplies, and compares
 * answers and error texts literally. Most tests go through three helpers that turn an outcome into
 * a plain value: the rows, a query's error or a batch's error. Tests that need a table create it
 * with a single query, which commits at once, then run batches and read back what stayed. Several
 * of them create a table `t`, so they rely on starting from a tree that has none.
 */
#include "query.hpp"

#include <gtest/gtest.h>

#include "one_tree_test.hpp"

namespace verdalin::db {
namespace {

using platform::Json;

class QueryTest : public testing::OneTreeTest {
 protected:
  // A failure is recorded without ending the test, and the caller then gets a null Json. It suits
  // setup statements as well, since a write answers an empty array.
  Json rows(const std::string& sql, std::vector<Json> params = {}) {
    auto answer = query(trees, tree, sql, params);
    EXPECT_TRUE(answer) << answer.error();
    return answer.value_or(Json());
  }
  // A query that succeeds answers its rows in angle brackets, so a comparison with an expected
  // error fails and shows what came back.
  std::string failure(const std::string& sql, std::vector<Json> params = {}) {
    auto answer = query(trees, tree, sql, params);
    return answer ? "<rows " + answer->dump() + ">" : answer.error();
  }
  // The marker for success lets a test expect either outcome through this one helper, for instance
  // that a batch works again after a failed one.
  std::string batchFailure(std::vector<Statement> statements) {
    auto answer = execute_batch(trees, tree, statements);
    return answer ? "<success>" : answer.error();
  }
};

// Both columns of the second query are named x. The stable sort keeps them in column order and the
// reverse `unique` keeps the last, so column 1 with value 2 stays.
TEST_F(QueryTest, RowKeysComeInByteOrderAndALaterColumnOfTheSameNameWins) {
  EXPECT_EQ(query(trees, tree, "SELECT 1 AS b, 2 AS a", {})->dump(), R"([{"a":2,"b":1}])");
  EXPECT_EQ(query(trees, tree, "SELECT 1 AS x, 2 AS x", {})->dump(), R"([{"x":2}])");
}

// Comparing the dumped text shows the 64-bit limits digit for digit. 1e999 overflows to infinity,
// which JSON cannot hold, so it reads as null. A blob and a text that already looks like an
// encoded blob give the same answer.
TEST_F(QueryTest, ValuesKeepTheirTypesExactly) {
  auto answer = query(trees, tree,
                      "SELECT 9223372036854775807 AS big, -9223372036854775808 AS small, 1e999 AS inf, 1.5 AS real, "
                      "'tekst' AS text, x'0001' AS blob, x'' AS empty, NULL AS missing, 'b64:AAE=' AS lookalike",
                      {});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->dump(),
            R"([{"big":9223372036854775807,"blob":"b64:AAE=","empty":"b64:","inf":null,"lookalike":"b64:AAE=",)"
            R"("missing":null,"real":1.5,"small":-9223372036854775808,"text":"tekst"}])");
}

// Unlike row objects, arrays keep both columns named x. The second SELECT adds a row of plain
// numbers, which shows the comma between rows and that values stay in column order.
TEST_F(QueryTest, RowsComeAsArraysInColumnOrderWithTheSameValuesAsRowObjects) {
  auto written = query_rows(trees, tree,
                            "SELECT 9223372036854775807, -9223372036854775808, 1e999, 1.5, 100.0, 'tekst', x'0001', x'', "
                            "NULL, 'a\"b\\c', char(10, 9, 13, 8, 12, 1, 31, 127), 'Fryslân ✓', CAST(x'61ff62' AS TEXT), "
                            "'b64:AAE=' AS x, 2 AS x UNION ALL SELECT 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14",
                            {});
  ASSERT_TRUE(written) << written.error();
  // The invalid byte FF comes out as the replacement character, EF BF BD in UTF-8. The literal is
  // split before the last b because a hex escape would otherwise take that letter as one more
  // digit.
  EXPECT_EQ(written->text,
            "[[9223372036854775807,-9223372036854775808,null,1.5,100.0,\"tekst\",\"b64:AAE=\",\"b64:\",null,"
            "\"a\\\"b\\\\c\",\"\\n\\t\\r\\b\\f\\u0001\\u001f\x7f\",\"Fryslân ✓\",\"a\xEF\xBF\xBD"
            "b\",\"b64:AAE=\",2],[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14]]");
  // Every text is one the JSON library reads back to the value `query` gives.
  auto parsed = Json::parse(written->text);
  // These three expressions are the ones at positions 9, 10 and 12 of the first row above; the
  // indexes below must follow if that column list changes.
  auto objects = rows("SELECT 'a\"b\\c' AS a, char(10, 9, 13, 8, 12, 1, 31, 127) AS b, CAST(x'61ff62' AS TEXT) AS c");
  EXPECT_EQ(parsed[0][9], objects[0]["a"]);
  EXPECT_EQ(parsed[0][10], objects[0]["b"]);
  EXPECT_EQ(parsed[0][12], objects[0]["c"]);
}

// Trimming cuts the commas along with the trailing nulls: the first row stops after "x", and a row
// of nulls alone becomes an empty array. The empty text closing the third row is a value, so the
// nulls before it stay.
TEST_F(QueryTest, TrimmedRowsEndAtTheirLastValueThatIsNotNull) {
  auto written = query_rows(trees, tree,
                            "SELECT 1, NULL, 'x', NULL, NULL UNION ALL SELECT NULL, NULL, NULL, NULL, NULL "
                            "UNION ALL SELECT 1e999, NULL, NULL, NULL, '' UNION ALL SELECT 2, 3, 4, 5, 6",
                            {}, true);
  ASSERT_TRUE(written) << written.error();
  // Infinity reads as null, yet it is a value: the row keeps it.
  EXPECT_EQ(written->text, R"([[1,null,"x"],[],[null,null,null,null,""],[2,3,4,5,6]])");
  // Without the last argument nothing is trimmed.
  EXPECT_EQ(query_rows(trees, tree, "SELECT 1, NULL", {})->text, "[[1,null]]");
}

TEST_F(QueryTest, RowsOfNothingAndFailuresAnswerAsQueryDoes) {
  EXPECT_EQ(query_rows(trees, tree, "SELECT 1 WHERE 0", {})->text, "[]");
  EXPECT_EQ(query_rows(trees, tree, "SELECT ?", {Json::array()}).error(), "params must be scalar values");
  // Both calls fail to compile beside the tree and fall back to its own connection, so the two
  // texts must agree.
  EXPECT_EQ(query_rows(trees, tree, "SELECT * FROM nowhere", {}).error(), failure("SELECT * FROM nowhere"));
  EXPECT_EQ(query_rows(trees, "elsewhere", "SELECT 1", {}).error(), "unknown tree elsewhere");
}

// One case: the parameter as JSON text, then what SQLite's `typeof` and `quote` must say of the
// bound value.
struct StoredParam {
  const char* json;
  const char* type;
  const char* value;
};

class ParamStorageTest : public QueryTest, public ::testing::WithParamInterface<StoredParam> {};

TEST_P(ParamStorageTest, IsStoredAsTheRightSqliteValue) {
  // Both uses of ?1 name the same parameter, so one bound value is enough.
  auto answer = rows("SELECT typeof(?1) AS type, quote(?1) AS value", {Json::parse(GetParam().json)});
  EXPECT_EQ(answer[0]["type"], GetParam().type);
  EXPECT_EQ(answer[0]["value"], GetParam().value);
}

// 18446744073709551615 is beyond the signed 64-bit range and is stored as a real. Only the exact
// lower-case prefix with its colon marks a blob: "b64:" alone is an empty blob, while "b64" and
// "B64:AAE=" stay text.
INSTANTIATE_TEST_SUITE_P(Params, ParamStorageTest,
                         ::testing::Values(StoredParam{"null", "null", "NULL"},
                                           StoredParam{"true", "integer", "1"},
                                           StoredParam{"false", "integer", "0"},
                                           StoredParam{"9223372036854775807", "integer", "9223372036854775807"},
                                           StoredParam{"-9223372036854775808", "integer", "-9223372036854775808"},
                                           StoredParam{"18446744073709551615", "real", "1.84467440737095516156e+19"},
                                           StoredParam{"1.5", "real", "1.5"},
                                           StoredParam{"\"b64:AAE=\"", "blob", "X'0001'"},
                                           StoredParam{"\"b64:\"", "blob", "X''"},
                                           StoredParam{"\"b64\"", "text", "'b64'"},
                                           StoredParam{"\"B64:AAE=\"", "text", "'B64:AAE='"}));

TEST_F(QueryTest, RefusedParamsAndStatementsAnswerTheirTexts) {
  EXPECT_EQ(failure("SELECT ?", {Json::array()}), "params must be scalar values");
  EXPECT_EQ(failure("SELECT ?", {Json::object()}), "params must be scalar values");
  // AAE lacks the = that fills its group of four. In the next case the space, character 32, stands
  // at offset 2 counted after the prefix.
  EXPECT_EQ(failure("SELECT ?", {"b64:AAE"}), "bad base64 param: Invalid padding");
  EXPECT_EQ(failure("SELECT ?", {"b64:AA E"}), "bad base64 param: Invalid symbol 32, offset 2.");
  EXPECT_EQ(failure("SELECT ?", {1, 2}), "database error: Wrong number of parameters passed to query. Got 2, needed 1");
  EXPECT_EQ(failure("SELECT 1; SELECT 2"), "database error: Multiple statements provided");
  EXPECT_EQ(failure("SELEKT 1"), "database error: near \"SELEKT\": syntax error in SELEKT 1 at offset 0");
  EXPECT_EQ(failure("  -- nothing"), "database error: the SQL text holds no statement");
  // A comment after the semicolon does not count as a second statement.
  EXPECT_EQ(rows("SELECT 1 AS one; -- done"), Json::parse(R"([{"one":1}])"));
}

// The INSERT is not read-only, so it runs on the tree's own connection. With no transaction open
// SQLite commits it when it finishes, and the next query sees the row.
TEST_F(QueryTest, AQueryThatWritesCommitsAtOnceAndAnswersNoRows) {
  rows("CREATE TABLE t (v)");
  EXPECT_EQ(rows("INSERT INTO t VALUES (1)"), Json::array());
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":1}])"));
}

TEST_F(QueryTest, ABatchRunsInOrderAndAnswersCountsAndRowIds) {
  auto results = execute_batch(trees, tree,
                               {{"CREATE TABLE t (v UNIQUE)", {}},
                                {"INSERT INTO t VALUES (?), (?)", {"a", "b"}},
                                {"CREATE INDEX i ON t (v)", {}},
                                {"UPDATE t SET v = v || 'x' WHERE v = ?", {"a"}}});
  ASSERT_TRUE(results) << results.error();
  ASSERT_EQ(results->size(), 4u);
  EXPECT_EQ((*results)[1].rows_affected, 2u);
  EXPECT_EQ((*results)[1].last_insert_rowid, 2);
  // CREATE INDEX changes no rows itself; SQLite's change counter still holds the 2 of the INSERT
  // before it.
  EXPECT_EQ((*results)[2].rows_affected, 2u);
  EXPECT_EQ((*results)[3].rows_affected, 1u);
  // An UPDATE leaves the last row id alone, so it is still 2 from the INSERT.
  EXPECT_EQ(Json((*results)[3]), Json::parse(R"({"rows_affected":1,"last_insert_rowid":2})"));
  EXPECT_EQ(execute_batch(trees, tree, {})->size(), 0u);
}

// The three INSERTs share one compiled statement. The null in the second row must replace the "x"
// bound before it.
TEST_F(QueryTest, RepeatedStatementTextsBindEachRowAfresh) {
  rows("CREATE TABLE t (a, b)");
  const std::string insert = "INSERT INTO t VALUES (?, ?)";
  auto results = execute_batch(trees, tree, {{insert, {1, "x"}}, {insert, {2, nullptr}}, {insert, {3, "b64:AAE="}}});
  ASSERT_TRUE(results) << results.error();
  EXPECT_EQ((*results)[2].last_insert_rowid, 3);
  EXPECT_EQ(rows("SELECT a, b FROM t ORDER BY a"), Json::parse(R"([{"a":1,"b":"x"},{"a":2,"b":null},{"a":3,"b":"b64:AAE="}])"));
  // The second row is one value short and must be refused, not filled with the "y" of the row
  // before. The row with 4 is rolled back, so the count below stays 3.
  EXPECT_EQ(batchFailure({{insert, {4, "y"}}, {insert, {5}}}),
            "database error: Wrong number of parameters passed to query. Got 1, needed 2");
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":3}])"));
}

TEST_F(QueryTest, AFailingBatchLeavesNoTraceOfItsEarlierStatements) {
  rows("CREATE TABLE t (v UNIQUE)");
  // The SELECT is refused because it yields a row: the one this same batch has just inserted.
  EXPECT_EQ(batchFailure({{"INSERT INTO t VALUES (1)", {}}, {"SELECT * FROM t", {}}}),
            "database error: Execute returned results - did you mean to call query?");
  EXPECT_EQ(batchFailure({{"INSERT INTO t VALUES (2)", {}}, {"INSERT INTO t VALUES (2)", {}}}),
            "database error: UNIQUE constraint failed: t.v");
  // This one fails while binding, before its second statement takes a step, and the first INSERT
  // must still be undone.
  EXPECT_EQ(batchFailure({{"INSERT INTO t VALUES (3)", {}}, {"INSERT INTO t VALUES (?)", {Json::array()}}}),
            "params must be scalar values");
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":0}])"));
  // Had a failed batch left its transaction open, this batch's BEGIN would fail.
  EXPECT_EQ(batchFailure({{"INSERT INTO t VALUES (4)", {}}}), "<success>");
}

TEST_F(QueryTest, StatementsThatControlTransactionsAreRefusedAndABatchIsAppliedWholly) {
  rows("CREATE TABLE t (v)");
  for (const char* control : {"BEGIN", "BEGIN IMMEDIATE", "COMMIT", "END", "ROLLBACK", "SAVEPOINT s", "RELEASE s",
                              "ROLLBACK TO s"}) {
    EXPECT_EQ(failure(control), "database error: not authorized") << control;
    // The refusal comes in the middle, so the first INSERT has run and must be rolled back, and
    // the last is not reached. The batch's own BEGIN and COMMIT go through the connection's
    // `control` instead.
    EXPECT_EQ(batchFailure({{"INSERT INTO t VALUES (1)", {}}, {control, {}}, {"INSERT INTO t VALUES (2)", {}}}),
              "database error: not authorized")
        << control;
  }
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":0}])"));
  // No transaction was left open: the next batch commits.
  EXPECT_EQ(batchFailure({{"INSERT INTO t VALUES (3)", {}}}), "<success>");
  EXPECT_EQ(rows("SELECT v FROM t"), Json::parse(R"([{"v":3}])"));
}

// The check that the file is still in place is made at the start of a batch and before a single
// statement that writes. Reads skip it and go on using the file already open.
TEST_F(QueryTest, ATreeWhoseFileWasRemovedOrMovedRefusesWritesButStillReads) {
  rows("CREATE TABLE t (v)");
  auto folder = scratch.path() / "t.verdalin";
  std::filesystem::rename(folder, scratch.path() / "moved.verdalin");
  const std::string gone = "io error: the tree's file was removed or moved while open";
  EXPECT_EQ(batchFailure({{"INSERT INTO t VALUES (1)", {}}}), gone);
  EXPECT_EQ(failure("INSERT INTO t VALUES (1)"), gone);
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"([{"n":0}])"));

  std::filesystem::remove_all(scratch.path() / "moved.verdalin");
  EXPECT_EQ(batchFailure({{"INSERT INTO t VALUES (1)", {}}}), gone);
  // A new tree in the same place is another file.
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(create_tree(*app, trees, folder.string()));
  // The id still stands for the connection opened on the old file, so a new tree at the same path
  // does not make it writable again.
  EXPECT_EQ(batchFailure({{"INSERT INTO t VALUES (1)", {}}}), gone);
}

// SQLite does not enforce foreign keys by default; the connection has to switch them on. No parent
// has id 7, so the INSERT must fail.
TEST_F(QueryTest, ForeignKeysAreEnforced) {
  rows("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
  rows("CREATE TABLE child (parent_id INTEGER REFERENCES parent (id))");
  EXPECT_EQ(batchFailure({{"INSERT INTO child VALUES (7)", {}}}), "database error: FOREIGN KEY constraint failed");
}

TEST_F(QueryTest, TheTreesSqlCannotReachOtherFiles) {
  auto elsewhere = scratch / "elsewhere.sqlite";
  EXPECT_EQ(failure("ATTACH DATABASE ? AS other", {elsewhere}), "database error: not authorized");
  EXPECT_EQ(batchFailure({{"ATTACH DATABASE ? AS other", {elsewhere}}}), "database error: not authorized");
  // Only the start of the message is compared, so this holds whichever way SQLite words the
  // refusal.
  EXPECT_NE(failure("VACUUM INTO ?", {elsewhere}).find("database error: "), std::string::npos);
  // Refused by the authorizer while compiling, not only by extension loading being off at run time.
  for (const char* sql : {"SELECT load_extension('/tmp/x.so')", "SELECT Load_Extension('/tmp/x.so', 'entry')"}) {
    auto refused = failure(sql);
    EXPECT_TRUE(refused.starts_with("database error: not authorized to use function: ")) << refused;
  }
  // The error texts alone would not show whether a refused statement had already created the file.
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

}  // namespace
}  // namespace verdalin::db
