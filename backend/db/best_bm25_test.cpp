#include "best_bm25.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace verdalin::db {
namespace {

/// A full-text table of many short entries that score alike: names of one to four words
/// drawn from a few, so most rows tie with many others.
class BestBm25Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(addBestBm25(db.get()));
    run("CREATE VIRTUAL TABLE t USING fts5(kind UNINDEXED, field, content, "
        "tokenize = 'unicode61 remove_diacritics 2')");
    const std::vector<std::string> words = {"jan", "jantje", "johannes", "pieter", "jansen", "de", "vries", "hans"};
    run("BEGIN");
    for (int row = 0; row < 600; ++row) {
      std::string content;
      for (int word = 0; word <= row % 4; ++word)
        content += (word > 0 ? " " : "") + words[(row * 7 + word * 3 + row / 5) % words.size()];
      const std::string kind = row % 3 == 0 ? "person" : "fact";
      const std::string field = row % 5 == 0 ? "name" : "place of birth";
      run("INSERT INTO t (kind, field, content) VALUES ('" + kind + "', '" + field + "', '" + content + "')");
    }
    run("COMMIT");
    // Another table, whose size records disagree with t's from the first row on.
    run("CREATE VIRTUAL TABLE u USING fts5(content)");
    run("INSERT INTO u (content) SELECT 'a b c d e f g h i j k l m n o p' FROM t");
  }

  void run(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }

  std::vector<sqlite3_int64> rowids(const std::string& sql, const std::string& match, int limit) {
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
    StatementHandle statement(raw);
    sqlite3_bind_text(raw, 1, match.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(raw, 2, limit);
    std::vector<sqlite3_int64> found;
    while (sqlite3_step(raw) == SQLITE_ROW) found.push_back(sqlite3_column_int64(raw, 0));
    return found;
  }

  ConnectionHandle db = openDatabase(":memory:").value();
};

struct Ranking {
  std::string match;
  std::string filter;
  int limit;
};

TEST_F(BestBm25Test, KeepsTheRowsAndOrderOfRankWithinTheLimit) {
  const std::vector<Ranking> cases = {
      {R"(content : ("jan"*))", "", 1},
      {R"(content : ("jan"*))", "", 2},
      {R"(content : ("jan"*))", "", 40},
      {R"(content : ("jan"* OR "johannes" OR "hans" OR "jantje"))", "", 0},
      {R"(content : ("jan"* OR "johannes" OR "hans" OR "jantje"))", "", 7},
      {R"(content : ("jan"* OR "johannes" OR "hans" OR "jantje"))", "", 100},
      // More than match: every row is scored in full.
      {R"(content : ("jan"* OR "johannes" OR "hans" OR "jantje"))", "", 1000},
      {R"(content : ("vries"*) AND content : ("de"))", "", 5},
      {R"(content : ("pieter" OR "piet"*))", "", 12},
      // The rows of the other kind score as well; only the kept kind may fill the list.
      {R"(content : ("jan"* OR "hans"))", " AND kind IN ('person')", 3},
      {R"(content : ("jan"* OR "hans"))", " AND kind IN ('fact')", 25},
  };
  // Sizes asked of FTS5, read from t's own size records, or asked of FTS5 again after
  // another table's records or a missing table were named.
  const std::vector<std::string> named = {"", ", 't'", ", 'u'", ", 'missing'"};
  for (const auto& [match, filter, limit] : cases) {
    const std::string from = "SELECT rowid FROM t WHERE t MATCH ?1" + filter;
    const auto ranked = rowids(from + " ORDER BY rank LIMIT ?2", match, limit);
    for (const auto& name : named)
      EXPECT_EQ(rowids(from + " ORDER BY best_bm25(t, ?2" + name + ") LIMIT ?2", match, limit), ranked)
          << match << filter << limit << name;
  }
}

TEST_F(BestBm25Test, ScoresEveryRowAsBm25UntilTheLimitIsReached) {
  const std::string match = R"(content : ("jan"* OR "johannes" OR "jantje"))";
  const auto all = rowids("SELECT rowid FROM t WHERE t MATCH ?1", match, 0);
  ASSERT_GT(all.size(), 100u);
  for (const std::string name : {"", ", 't'"}) {
    const std::string differing =
        "SELECT rowid FROM t WHERE t MATCH ?1 AND best_bm25(t, ?2" + name + ") IS NOT bm25(t)";
    EXPECT_TRUE(rowids(differing, match, static_cast<int>(all.size())).empty()) << name;
    // Kept fewer than match: the rows beaten before their turn are not scored in full.
    EXPECT_FALSE(rowids(differing, match, 10).empty()) << name;
  }
}

TEST_F(BestBm25Test, ScoresTheRowsOfAPartOfTheTableAsTheWholeTableDoes) {
  // Rows, sizes and each phrase's rows are the whole table's figures, whichever rows the query keeps.
  const std::string match = R"(content : ("jan"* OR "johannes" OR "jantje"))";
  run(R"(CREATE TEMP TABLE whole AS SELECT rowid AS id, bm25(t) AS score FROM t WHERE t MATCH 'content : ("jan"* OR "johannes" OR "jantje")')");
  const auto all = rowids("SELECT rowid FROM t WHERE t MATCH ?1", match, 0);
  for (const std::string part : {" AND rowid % 4 = 1", " AND rowid % 3 = 0", " AND rowid >= 300", " AND rowid < 41"}) {
    const std::string from = "SELECT rowid FROM t WHERE t MATCH ?1" + part;
    const auto kept = rowids(from, match, 0);
    ASSERT_FALSE(kept.empty()) << part;
    ASSERT_LT(kept.size(), all.size()) << part;
    for (const std::string name : {"", ", 't'"}) {
      const std::string differing =
          from + " AND best_bm25(t, ?2" + name + ") IS NOT (SELECT score FROM whole WHERE id = t.rowid)";
      EXPECT_TRUE(rowids(differing, match, static_cast<int>(kept.size())).empty()) << part << name;
    }
  }
}

TEST_F(BestBm25Test, TakesThePhraseCountsHandedUnderItsKey) {
  const std::string match = R"(content : ("jan"* OR "johannes" OR "jantje"))";
  const auto ranked = rowids("SELECT rowid FROM t WHERE t MATCH ?1 ORDER BY rank LIMIT ?2", match, 30);
  const std::string counts =
      R"((SELECT count(*) FROM t WHERE t MATCH 'content : ("jan"*)'), (SELECT count(*) FROM t WHERE t MATCH 'content : "johannes"'), )"
      R"((SELECT count(*) FROM t WHERE t MATCH 'content : "jantje"'))";
  struct Handing {
    std::string key;
    std::string counts;
    bool sameAsRank;
  };
  const std::vector<Handing> cases = {
      {"all", counts, true},
      {"first", R"((SELECT count(*) FROM t WHERE t MATCH 'content : ("jan"*)'))", true},
      {"none", "NULL, NULL", true},
      // More counts than the query has phrases: they belong to another query.
      {"more", counts + ", 5", true},
      // A count the query takes as it is, right or not.
      {"wrong", "1", false},
  };
  for (const auto& [key, handed, sameAsRank] : cases) {
    run("SELECT best_bm25_counts('" + key + "', " + handed + ")");
    const auto found = rowids(
        "SELECT rowid FROM t WHERE t MATCH ?1 ORDER BY best_bm25(t, ?2, 't', '" + key + "') LIMIT ?2", match, 30);
    EXPECT_EQ(found == ranked, sameAsRank) << key;
  }
}

TEST_F(BestBm25Test, TakesTheSumOfTheCountSharesHandedUnderItsKey) {
  const std::string match = R"(content : ("jan"* OR "johannes" OR "jantje"))";
  const auto ranked = rowids("SELECT rowid FROM t WHERE t MATCH ?1 ORDER BY rank LIMIT ?2", match, 30);
  const auto counted = [](const std::string& stretch) {
    std::string counts;
    for (const char* phrase : {R"(("jan"*))", R"("johannes")", R"("jantje")"})
      counts += std::string(counts.empty() ? "" : ", ") + "(SELECT count(*) FROM t WHERE t MATCH 'content : " + phrase +
                "' AND " + stretch + ")";
    return counts;
  };
  struct Handing {
    std::string key;
    // Each share: how many shares it says there are, and its counts.
    std::vector<std::pair<int, std::string>> shares;
    bool sameAsRank;
  };
  const std::vector<Handing> cases = {
      {"halves", {{2, counted("rowid < 300")}, {2, counted("rowid >= 300")}}, true},
      {"thirds", {{3, counted("rowid < 100")}, {3, counted("rowid >= 100 AND rowid < 450")}, {3, counted("rowid >= 450")}}, true},
      // Summed as they are, right or not.
      {"wrong", {{2, "1, NULL, NULL"}, {2, "0, NULL, NULL"}}, false},
      // A phrase NULL in any share is counted by the query itself.
      {"unknown", {{2, "NULL, NULL, NULL"}, {2, "1, NULL, NULL"}}, true},
      // Shares that do not add up to one count hand nothing: the wrong counts are not taken.
      {"too-many", {{2, "1, NULL, NULL"}, {2, "0, NULL, NULL"}, {2, "0, NULL, NULL"}}, true},
      {"other-number", {{2, "1, NULL, NULL"}, {3, "0, NULL, NULL"}}, true},
      {"other-phrases", {{2, "1, NULL, NULL"}, {2, "0, NULL"}}, true},
      // A sum past the largest integer is no count.
      {"overflowing", {{2, "9223372036854775807, NULL, NULL"}, {2, "1, NULL, NULL"}}, true},
  };
  for (const auto& [key, shares, sameAsRank] : cases) {
    // Keys of their own: counts handed under a key stay there a while, for any connection.
    const std::string shareKey = "shares-" + key;
    for (const auto& [count, handed] : shares)
      run("SELECT best_bm25_count_share('" + shareKey + "', " + std::to_string(count) + ", " + handed + ")");
    const auto found = rowids(
        "SELECT rowid FROM t WHERE t MATCH ?1 ORDER BY best_bm25(t, ?2, 't', '" + shareKey + "') LIMIT ?2", match, 30);
    EXPECT_EQ(found == ranked, sameAsRank) << key;
  }
}

TEST_F(BestBm25Test, RefusesACountShareWithoutKeyNumberOfSharesOrCounts) {
  for (const std::string arguments : {"'k'", "1, 2, 3", "'k', 0, 3", "'k', 65, 3", "'k', '2', 3", "'k', 2, -1", "'k', 2, 'five'"}) {
    const std::string sql = "SELECT best_bm25_count_share(" + arguments + ")";
    EXPECT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_ERROR) << arguments;
    EXPECT_STREQ(sqlite3_errmsg(db.get()),
                 "best_bm25_count_share takes a key, the number of shares and the rows of each phrase");
  }
  EXPECT_EQ(sqlite3_exec(db.get(), "SELECT best_bm25_count_share('k', 64, 3)", nullptr, nullptr, nullptr), SQLITE_OK);
}

TEST(BestBm25HandOff, WaitsForTheCountsAnotherConnectionHands) {
  const auto file =
      std::filesystem::temp_directory_path() / ("best_bm25_hand_off_" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  auto counting = openDatabase(file).value();
  auto ranking = openDatabase(file).value();
  for (sqlite3* connection : {counting.get(), ranking.get()}) ASSERT_TRUE(addBestBm25(connection));
  ASSERT_EQ(
      sqlite3_exec(counting.get(),
                   "CREATE VIRTUAL TABLE t USING fts5(content); INSERT INTO t VALUES ('jan'), ('jan jan'), ('piet'), "
                   "('jan piet'), ('klaas'), ('jantje')",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  // A count far from the true one moves the rows with fewer matches ahead of the rest.
  const std::string sql = "SELECT group_concat(rowid) FROM (SELECT rowid FROM t WHERE t MATCH 'jan* OR piet' ORDER BY ";
  auto first = [&](sqlite3* connection, const std::string& order) {
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, (sql + order + " LIMIT 6)").c_str(), -1, &raw, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    StatementHandle statement(raw);
    EXPECT_EQ(sqlite3_step(raw), SQLITE_ROW) << sqlite3_errmsg(connection);
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
  };
  const std::string own = first(ranking.get(), "best_bm25(t, 6)");
  std::string handed;
  std::thread part([&] { handed = first(ranking.get(), "best_bm25(t, 6, 't', 'later')"); });
  ASSERT_EQ(sqlite3_exec(counting.get(), "SELECT best_bm25_counts('later', 1, 5)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  part.join();
  EXPECT_NE(handed, own);
  EXPECT_EQ(first(ranking.get(), "bm25(t)"), own);
  // Counted in shares, the part takes the sum only once the last share is in.
  ASSERT_EQ(sqlite3_exec(counting.get(), "SELECT best_bm25_count_share('in-shares', 2, 0, 0)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::string shared;
  std::thread sharing([&] { shared = first(ranking.get(), "best_bm25(t, 6, 't', 'in-shares')"); });
  // Long enough for the part to be waiting with the first share in, well within its patience.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(sqlite3_exec(counting.get(), "SELECT best_bm25_count_share('in-shares', 2, 1, 5)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sharing.join();
  EXPECT_EQ(shared, handed);
  counting.reset();
  ranking.reset();
  std::filesystem::remove(file);
}

TEST_F(BestBm25Test, PartsSharingTheirKeptRowsFindTheRowsAndOrderOfRank) {
  struct Search {
    std::string match;
    std::string condition;
    // The same rows kept by the function itself: a column and its texts.
    std::string keptTexts;
    int limit;
  };
  const std::vector<Search> searches = {
      {R"(content : ("jan"*))", "", "", 1},
      {R"(content : ("jan"* OR "johannes" OR "hans" OR "jantje"))", "", "", 7},
      {R"(content : ("jan"* OR "johannes" OR "hans" OR "jantje"))", "", "", 100},
      // More than match: no row is left out.
      {R"(content : ("jan"* OR "johannes" OR "hans" OR "jantje"))", "", "", 1000},
      {R"(content : ("vries"*) AND content : ("de"))", "", "", 5},
      // The rows of the other kind are never counted as kept, so they take no place among the kept.
      {R"(content : ("jan"* OR "hans"))", "kind = 'person'", ", 0, 'person'", 3},
      {R"(content : ("jan"* OR "hans"))", "kind = 'fact'", ", 0, 'fact'", 25},
      {R"(content : ("jan"* OR "hans"))", "kind = 'fact'", ", 0, 'fact'", 0},
      {R"(content : ("jan"* OR "johannes" OR "hans" OR "jantje"))", "kind IN ('fact', 'media', 'Person')",
       ", 0, 'fact', 'media', 'Person'", 40},
      {R"(content : ("jan"* OR "johannes"))", "field = 'name'", ", 1, 'name'", 30},
      {R"(content : ("jan"*))", "kind = 'media'", ", 0, 'media'", 10},
  };
  // Stretches of rowids, stretches that hold nothing, and remainders of the rowid, a condition
  // that is met only after FTS5 gave the row.
  const std::vector<std::vector<std::string>> partings = {
      {"rowid < 150", "rowid >= 150 AND rowid < 300", "rowid >= 300 AND rowid < 450", "rowid >= 450"},
      {"rowid < 1", "rowid >= 1 AND rowid < 599", "rowid >= 599 AND rowid < 2000", "rowid >= 2000"},
      {"rowid % 3 = 0", "rowid % 3 = 1", "rowid % 3 = 2"},
  };
  int search = 0;
  for (const auto& [match, condition, keptTexts, limit] : searches)
    for (const auto& parting : partings)
      // The kept texts in the part's condition, or given to the function, whose table's name
      // leads to the table's own stored content or to another table's, which FTS5's answer refutes.
      for (const std::string byFunction : {"", "t", "u"}) {
        const std::string where = condition.empty() ? "" : " AND " + condition;
        const auto ranked =
            rowids("SELECT rowid FROM t WHERE t MATCH ?1" + where + " ORDER BY rank LIMIT ?2", match, limit);
        const std::string key = "'search " + std::to_string(++search) + "'";
        // No counts handed: each part counts the phrases itself, without waiting.
        run("SELECT best_bm25_counts(" + key + ")");
        const std::string kept = "best_bm25_kept(t, ?2, '" + (byFunction.empty() ? "t" : byFunction) + "', " + key +
                                 (byFunction.empty() ? "" : keptTexts) + ")";
        std::vector<StatementHandle> parts;
        for (const auto& part : parting) {
          const std::string sql = "SELECT " + kept + " AS score, rowid FROM t WHERE t MATCH ?1 AND CASE WHEN " + part +
                                  (byFunction.empty() ? where : "") + " THEN " + kept +
                                  " END IS NOT NULL ORDER BY score LIMIT ?2";
          sqlite3_stmt* raw = nullptr;
          ASSERT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK)
              << sqlite3_errmsg(db.get());
          sqlite3_bind_text(raw, 1, match.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_int(raw, 2, limit);
          parts.emplace_back(raw);
        }
        // A part's first step scores all its rows, in turn: while the earlier parts are still
        // open, the later ones find the rows those kept, some of them before and some after their own.
        std::vector<std::pair<double, sqlite3_int64>> merged;
        std::vector<int> stepped;
        for (auto& part : parts) stepped.push_back(sqlite3_step(part.get()));
        for (std::size_t at = 0; at < parts.size(); ++at)
          for (int code = stepped[at]; code == SQLITE_ROW; code = sqlite3_step(parts[at].get()))
            merged.emplace_back(sqlite3_column_double(parts[at].get(), 0),
                                sqlite3_column_int64(parts[at].get(), 1));
        std::ranges::sort(merged);
        std::vector<sqlite3_int64> found;
        for (const auto& [score, rowid] : merged)
          if (found.size() < static_cast<std::size_t>(limit)) found.push_back(rowid);
        EXPECT_EQ(found, ranked) << match << where << " limit " << limit << " parts " << parting.front()
                                 << " kept by " << (byFunction.empty() ? "the condition" : byFunction);
      }
}

TEST_F(BestBm25Test, LeavesOutTheRowsThatRowsKeptByAnotherPartBeat) {
  const std::string match = R"(content : ("jan"* OR "johannes" OR "hans" OR "jantje"))";
  run("SELECT best_bm25_counts('shared')");
  const std::string kept = "best_bm25_kept(t, ?2, 't', 'shared')";
  const std::string sql = "SELECT count(*) FROM t WHERE t MATCH ?1 AND CASE WHEN rowid >= ?3 THEN " + kept +
                          " END IS NOT NULL";
  auto prepared = [&](int from) {
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
    sqlite3_bind_text(raw, 1, match.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(raw, 2, 10);
    sqlite3_bind_int(raw, 3, from);
    return StatementHandle(raw);
  };
  auto counted = [](sqlite3_stmt* statement) {
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    return sqlite3_column_int(statement, 0);
  };
  // Alone, a part keeps its first ten rows and any that beats them after.
  auto alone = prepared(300);
  const int aloneKept = counted(alone.get());
  alone.reset();
  // Beside a part that has kept the best ten of the earlier rows, it keeps fewer.
  auto first = prepared(0);
  ASSERT_GT(counted(first.get()), 0);
  auto beside = prepared(300);
  EXPECT_LT(counted(beside.get()), aloneKept);
  EXPECT_GE(aloneKept, 10);
}

TEST_F(BestBm25Test, ALaterPartKeepsOnlyTheRowsThatBeatTheEarlierPartsRows) {
  // A row of "jan" alone scores best; "jan x" matches as early, so until its size is read it
  // might score as well. The first part keeps two rows, the second walks its own after.
  struct Walk {
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::size_t secondKept;
  };
  const std::vector<Walk> walks = {
      // Ties with the kept rows come after them and are left out, the size read or not.
      {{"jan", "jan"}, {"jan x", "jan", "jan"}, 0},
      // A tie left out, then rows that beat the kept ones.
      {{"jan x", "jan x"}, {"jan x", "jan", "jan x", "jan"}, 2},
      // Worse rows left out before a better one.
      {{"jan x", "jan"}, {"x y jan", "jan x y", "jan"}, 1},
      // The first part keeps one row only: the second part's first tie fills the rest.
      {{"jan"}, {"jan", "jan x", "jan"}, 1},
  };
  int search = 0;
  for (const auto& [first, second, secondKept] : walks) {
    run("DROP TABLE IF EXISTS w");
    run("CREATE VIRTUAL TABLE w USING fts5(content)");
    for (std::size_t at = 0; at < first.size(); ++at)
      run("INSERT INTO w (rowid, content) VALUES (" + std::to_string(at + 1) + ", '" + first[at] + "')");
    for (std::size_t at = 0; at < second.size(); ++at)
      run("INSERT INTO w (rowid, content) VALUES (" + std::to_string(at + 10) + ", '" + second[at] + "')");
    // Rows without the word, so that it weighs as a word of few rows does.
    run("INSERT INTO w (rowid, content) VALUES (100, 'y'), (101, 'y z'), (102, 'z'), (103, 'y'), (104, 'z y')");
    const auto ranked = rowids("SELECT rowid FROM w WHERE w MATCH ?1 ORDER BY rank LIMIT ?2", "jan", 2);
    const std::string key = "'walk " + std::to_string(++search) + "'";
    run("SELECT best_bm25_counts(" + key + ")");
    const std::string kept = "best_bm25_kept(w, ?2, 'w', " + key + ")";
    // Both parts open at once, as a search's are: each one's first step scores all its rows.
    std::vector<StatementHandle> parts;
    std::vector<int> stepped;
    for (const std::string part : {"rowid < 10", "rowid >= 10"}) {
      const std::string sql = "SELECT " + kept + " AS score, rowid FROM w WHERE w MATCH 'jan' AND " + part + " AND " +
                              kept + " IS NOT NULL ORDER BY score LIMIT ?2";
      sqlite3_stmt* raw = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
      sqlite3_bind_int(raw, 2, 2);
      parts.emplace_back(raw);
      stepped.push_back(sqlite3_step(raw));
    }
    std::vector<std::pair<double, sqlite3_int64>> merged;
    std::size_t partKept = 0;
    for (std::size_t at = 0; at < parts.size(); ++at) {
      partKept = merged.size();
      for (int code = stepped[at]; code == SQLITE_ROW; code = sqlite3_step(parts[at].get()))
        merged.emplace_back(sqlite3_column_double(parts[at].get(), 0), sqlite3_column_int64(parts[at].get(), 1));
      partKept = merged.size() - partKept;
    }
    EXPECT_EQ(partKept, secondKept) << first.front() << " / " << second.front();
    std::ranges::sort(merged);
    std::vector<sqlite3_int64> found;
    for (const auto& [score, rowid] : merged)
      if (found.size() < 2) found.push_back(rowid);
    EXPECT_EQ(found, ranked) << first.front() << " / " << second.front();
  }
}

TEST_F(BestBm25Test, ARowOfAnotherKindIsNeitherKeptNorCountedAsKept) {
  // Two parts keep two rows of the kind "fact" between them; the first walks all its rows
  // before the second, and the second's rows come, by score and rowid, just before or after
  // the worst row the first kept, in the kept kind or not.
  struct Row {
    int rowid;
    std::string kind;
    std::string content;
  };
  struct Walk {
    std::string name;
    std::vector<Row> first;
    std::vector<Row> second;
    std::vector<sqlite3_int64> secondKept;
    std::string kinds = "'fact'";
  };
  const std::string fact = "'fact'";
  const std::vector<Walk> walks = {
      {"better rows of another kind",
       {{1, fact, "jan x"}, {2, fact, "jan x"}},
       {{10, "'person'", "jan"}, {11, "'person'", "jan"}, {12, fact, "jan"}, {13, fact, "x y jan"}},
       {12}},
      {"ties of the worst kept score",
       {{4, fact, "jan x"}, {8, fact, "jan x"}},
       {{5, "'person'", "jan x"}, {7, fact, "jan x"}, {9, fact, "jan x"}},
       {7}},
      // A NULL kind is no text, not even the empty one.
      {"no kind",
       {{2, fact, "jan x y"}, {4, fact, "jan x y"}},
       {{1, "NULL", "jan"}, {3, "''", "jan"}, {5, "'person'", "jan"}},
       {3},
       "'fact', ''"},
  };
  int search = 0;
  for (const auto& [name, first, second, secondKept, kinds] : walks) {
    run("DROP TABLE IF EXISTS w");
    run("CREATE VIRTUAL TABLE w USING fts5(kind UNINDEXED, content)");
    for (const auto& rows : {first, second})
      for (const auto& [rowid, kind, content] : rows)
        run("INSERT INTO w (rowid, kind, content) VALUES (" + std::to_string(rowid) + ", " + kind + ", '" + content +
            "')");
    // Rows without the word, so that it weighs as a word of few rows does.
    run("INSERT INTO w (rowid, kind, content) VALUES (100, 'fact', 'y'), (101, 'fact', 'y z'), (102, 'fact', 'z'), "
        "(103, 'fact', 'y'), (104, 'fact', 'z y'), (105, 'fact', 'y'), (106, 'fact', 'z')");
    const auto ranked =
        rowids("SELECT rowid FROM w WHERE w MATCH ?1 AND kind IN (" + kinds + ") ORDER BY rank LIMIT ?2", "jan", 2);
    const std::string key = "'kinds " + std::to_string(++search) + "'";
    run("SELECT best_bm25_counts(" + key + ")");
    const std::string kept = "best_bm25_kept(w, ?2, 'w', " + key + ", 0, " + kinds + ")";
    auto part = [&](const std::vector<Row>& rows) {
      std::string in;
      for (const auto& row : rows) in += (in.empty() ? "" : ", ") + std::to_string(row.rowid);
      const std::string sql = "SELECT " + kept + " AS score, rowid FROM w WHERE w MATCH 'jan' AND CASE WHEN " +
                              "rowid IN (" + in + ") THEN " + kept + " END IS NOT NULL ORDER BY score LIMIT ?2";
      sqlite3_stmt* raw = nullptr;
      EXPECT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
      sqlite3_bind_int(raw, 2, 2);
      return StatementHandle(raw);
    };
    // Both parts open at once, as a search's are; each one's first step scores all its rows.
    std::vector<StatementHandle> parts;
    parts.push_back(part(first));
    parts.push_back(part(second));
    std::vector<int> stepped;
    for (auto& each : parts) stepped.push_back(sqlite3_step(each.get()));
    std::vector<std::pair<double, sqlite3_int64>> merged;
    std::vector<sqlite3_int64> keptBySecond;
    for (std::size_t at = 0; at < parts.size(); ++at)
      for (int code = stepped[at]; code == SQLITE_ROW; code = sqlite3_step(parts[at].get())) {
        merged.emplace_back(sqlite3_column_double(parts[at].get(), 0), sqlite3_column_int64(parts[at].get(), 1));
        if (at == 1) keptBySecond.push_back(merged.back().second);
      }
    EXPECT_EQ(keptBySecond, secondKept) << name;
    std::ranges::sort(merged);
    std::vector<sqlite3_int64> found;
    for (const auto& [score, rowid] : merged)
      if (found.size() < 2) found.push_back(rowid);
    EXPECT_EQ(found, ranked) << name;
  }
}

TEST_F(BestBm25Test, RefusesKeptRowsWithoutTheTableNameAndAKey) {
  for (const std::string arguments :
       {"t, 1", "t, 1, 't'", "t, -1, 't', 'key'", "t, 1, 't', 3", "t, 1, 't', 'key', 2",
        // A column without texts, one the table lacks, one by name, or a text that is not one.
        "t, 1, 't', 'key', 0", "t, 1, 't', 'key', 3, 'fact'", "t, 1, 't', 'key', -1, 'fact'",
        "t, 1, 't', 'key', 'kind', 'fact'", "t, 1, 't', 'key', 0, 'fact', 1"}) {
    sqlite3_stmt* raw = nullptr;
    const std::string sql = "SELECT rowid FROM t WHERE t MATCH 'jan' AND best_bm25_kept(" + arguments + ") IS NOT NULL";
    ASSERT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK);
    StatementHandle statement(raw);
    EXPECT_EQ(sqlite3_step(raw), SQLITE_ERROR) << arguments;
    EXPECT_STREQ(sqlite3_errmsg(db.get()),
                 "best_bm25_kept takes the table, the number of rows kept, the table's name, the search's key and "
                 "maybe a column with the texts of the rows it keeps");
  }
}

TEST_F(BestBm25Test, RefusesAMissingOrNegativeNumberOfRows) {
  for (const std::string arguments : {"t", "t, -1", "t, 'ten'", "t, 1, 2", "t, 1, 't', 3"}) {
    sqlite3_stmt* raw = nullptr;
    const std::string sql = "SELECT rowid FROM t WHERE t MATCH 'jan' ORDER BY best_bm25(" + arguments + ")";
    ASSERT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK);
    StatementHandle statement(raw);
    EXPECT_EQ(sqlite3_step(raw), SQLITE_ERROR) << arguments;
    EXPECT_STREQ(
        sqlite3_errmsg(db.get()),
        "best_bm25 takes the table, the number of rows kept, maybe the table's name and a key of handed counts");
  }
}

}  // namespace
}  // namespace verdalin::db
