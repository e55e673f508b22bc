/*
 * Runs lists of SQL against a real tree to pin down what the page's statements may do. The outcome
 * helper sends each text through both query and execute_batch, so a rule that held on just one
 * path would show up as a mismatch. One list must be allowed, one must be refused by the
 * authorizer, and one must be refused by SQLite itself, after which the data is checked for
 * damage. A new allowed or refused kind of statement belongs in the matching list.
 */
#include "page_sql_rules.hpp"

#include <gtest/gtest.h>

#include "query.hpp"
#include "one_tree_test.hpp"

namespace verdalin::db {
namespace {

using platform::Json;

/// A tree with the kinds of tables the front end makes: plain, linked, searched.
class PageSqlTest : public testing::OneTreeTest {
 protected:
  // Builds the schema through the same batch call the page uses, so these statements pass the
  // authorizer too. The one person and its search row are what the later searches and vocabulary
  // reads find.
  void SetUp() override {
    auto made = execute_batch(
        trees, tree,
        {{"CREATE TABLE person (id TEXT PRIMARY KEY, name TEXT, data TEXT)", {}},
         {"CREATE TABLE note (person_id TEXT REFERENCES person (id) ON DELETE CASCADE, text TEXT)", {}},
         {"CREATE VIRTUAL TABLE search_index USING fts5(record_id UNINDEXED, body, tokenize = 'unicode61')", {}},
         {"INSERT INTO person VALUES ('p1', 'Jan de Vries', '{\"born\":1901}')", {}},
         {"INSERT INTO search_index (record_id, body) VALUES ('p1', 'Jan de Vries geboren te Leeuwarden')", {}}});
    // Stops the test here with the error, as the checks that follow need these tables.
    ASSERT_TRUE(made) << made.error();
  }

  /// Runs the SQL as a query and as a batch of one: both must agree.
  std::string outcome(const std::string& sql) {
    // Both runs use the same tree, and what the first changes is there for the second. A listed
    // statement must therefore succeed twice, which is why the creating ones say IF NOT EXISTS and
    // the insert of p2 says OR REPLACE.
    auto asQuery = query(trees, tree, sql, {});
    auto asBatch = execute_batch(trees, tree, {{sql, {}}});
    std::string queryText = asQuery ? "allowed" : asQuery.error();
    // A batch refuses a statement that returns rows, but for a reason that has nothing to do with
    // permission. A plain SELECT ends here and counts as allowed, so that it agrees with the
    // query.
    std::string batchText =
        asBatch || asBatch.error() == "database error: Execute returned results - did you mean to call query?"
            ? "allowed"
            : asBatch.error();
    EXPECT_EQ(queryText, batchText) << sql;
    return queryText;
  }
};

TEST_F(PageSqlTest, TheFrontEndsOwnKindsOfStatementsStayAllowed) {
  for (const char* sql : {
           "SELECT id, name FROM person WHERE id = 'p1'",
           "UPDATE person SET name = 'Jan' WHERE id = 'p1'",
           "INSERT OR REPLACE INTO person (id, name) VALUES ('p2', 'Anna')",
           "DELETE FROM note WHERE person_id = 'p2'",
           "CREATE INDEX IF NOT EXISTS note_person ON note (person_id)",
           "CREATE TRIGGER IF NOT EXISTS person_gone AFTER DELETE ON person BEGIN "
           "DELETE FROM search_index WHERE record_id = old.id; END",
           "CREATE VIEW IF NOT EXISTS names AS SELECT name FROM person",
           "SELECT record_id, snippet(search_index, 1, '[', ']', '…', 8) AS hit, bm25(search_index) AS score "
           "FROM search_index WHERE search_index MATCH 'Leeuwarden' ORDER BY rank",
           "SELECT highlight(search_index, 1, '<', '>') AS hit FROM search_index WHERE body MATCH 'jan'",
           "INSERT INTO search_index (search_index) VALUES ('optimize')",
           "SELECT json_extract(data, '$.born') AS born, json_object('id', id) AS o FROM person",
           "SELECT value FROM person, json_each(json_array(1, 2, 3))",
           "SELECT json_group_array(name) AS names FROM person",
           "SELECT name FROM pragma_table_info('person')",
           "SELECT \"from\", \"table\", on_delete FROM pragma_foreign_key_list('note')",
           "PRAGMA table_info(person)",
           "PRAGMA foreign_key_check",
           "PRAGMA integrity_check",
           "PRAGMA quick_check",
           "PRAGMA user_version",
           "PRAGMA user_version = 3",
           "PRAGMA foreign_keys",
           "PRAGMA journal_mode",
           "PRAGMA defer_foreign_keys = ON",
           "SELECT strftime('%Y', 'now') AS y, hex(randomblob(4)) AS r, lower(name) AS l FROM person",
           "SELECT term FROM temp.search_vocabulary WHERE term IN ('vries', 'bakker')",
       })
    EXPECT_EQ(outcome(sql), "allowed") << sql;
}

TEST_F(PageSqlTest, FeaturesThatReachFilesTheJournalTheSchemaOrAddressesAreRefused) {
  // Some entries differ from allowed ones only in having a value: journal_mode may be read but not
  // set. writable_schema is on no list, so even reading it is refused. The vocabulary table is
  // dropped both with and without its `temp` prefix, since the plain name finds the same table.
  for (const char* sql : {
           "SELECT fts3_tokenizer('simple')",
           "SELECT hex(fts3_tokenizer('simple'))",
           "SELECT fts3_tokenizer('evil', x'4141414141414141')",
           "SELECT load_extension('/tmp/x.so')",
           "PRAGMA writable_schema = ON",
           "PRAGMA writable_schema",
           "PRAGMA journal_mode = OFF",
           "PRAGMA journal_mode = DELETE",
           "PRAGMA locking_mode = EXCLUSIVE",
           "PRAGMA synchronous = OFF",
           "PRAGMA foreign_keys = OFF",
           "PRAGMA mmap_size = 268435456",
           "PRAGMA temp_store_directory = '/tmp'",
           "PRAGMA data_store_directory = '/tmp'",
           "PRAGMA wal_checkpoint(TRUNCATE)",
           "PRAGMA cache_size = 1",
           "PRAGMA secure_delete = OFF",
           "PRAGMA trusted_schema = ON",
           "PRAGMA cell_size_check = OFF",
           "CREATE VIRTUAL TABLE old_search USING fts3(body)",
           "CREATE VIRTUAL TABLE shapes USING rtree(id, x0, x1)",
           "DROP TABLE temp.search_vocabulary",
           "DROP TABLE search_vocabulary",
       }) {
    auto text = outcome(sql);
    // Only the start is compared, because SQLite may go on to name the function and the error text
    // may add the SQL and an offset.
    EXPECT_TRUE(text.starts_with("database error: not authorized")) << sql << ": " << text;
  }
}

TEST_F(PageSqlTest, TheRawSchemaAndFtsShadowTablesStayUntouched) {
  // The authorizer lets ordinary writes through whatever the table, so these are stopped by
  // SQLite: it guards sqlite_master itself, and defensive mode guards the tables behind the search
  // index.
  for (const char* sql : {
           "UPDATE sqlite_master SET sql = 'CREATE TABLE person (x)' WHERE name = 'person'",
           "DELETE FROM sqlite_master WHERE name = 'note'",
           "DELETE FROM search_index_data",
           "INSERT INTO search_index_config VALUES ('version', 99)",
       }) {
    auto text = outcome(sql);
    // The wording after the prefix is SQLite's own and differs between these cases, so it is not
    // compared.
    EXPECT_TRUE(text.starts_with("database error: ")) << sql << ": " << text;
  }
  // A refusal alone does not show that nothing was written; the integrity check and the search
  // below do.
  auto checked = query(trees, tree, "PRAGMA integrity_check", {});
  ASSERT_TRUE(checked) << checked.error();
  EXPECT_EQ(checked->dump(), R"([{"integrity_check":"ok"}])");
  // The tokenizer folds case, so 'Vries' finds the row indexed as "Jan de Vries geboren te
  // Leeuwarden".
  auto found = query(trees, tree, "SELECT record_id FROM search_index WHERE search_index MATCH 'Vries'", {});
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(found->size(), 1u);
}

TEST_F(PageSqlTest, TheIndexsWordsAreReadWhereverTheQueryRuns) {
  // The vocabulary is made as the connection opens, before the page's table was: it finds the
  // index's words when read, and none the index lacks.
  const std::string sql = "SELECT DISTINCT term FROM temp.search_vocabulary WHERE term IN ('vries', 'bakker')";
  // The table has a row for each place a word occurs, so DISTINCT keeps the answer at one row per
  // word. Only 'vries' is in the indexed text; 'bakker' gives no row rather than an error.
  auto read = query(trees, tree, sql, {});
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->dump(), R"([{"term":"vries"}])");
}

}  // namespace
}  // namespace verdalin::db
