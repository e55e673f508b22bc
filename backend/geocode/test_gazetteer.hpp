#pragma once
// Test support: small gazetteer files made the way the program expects them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace verdalin::geocode {

/// A gazetteer database at `file` with the three tables and the meta rows; `extraSql`
/// then adds places and keys.
inline void writeGazetteer(const std::filesystem::path& file, const std::string& extraSql = "",
                           const std::string& metaRows = "('edition','test 1'),('source','Test places'),"
                                                         "('license','CC0')") {
  std::filesystem::create_directories(file.parent_path());
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  std::string sql =
      "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
      "CREATE TABLE gazetteer(id INTEGER PRIMARY KEY, name TEXT NOT NULL, country TEXT NOT NULL, admin1 TEXT,"
      " admin2 TEXT, latitude REAL, longitude REAL, population INTEGER);"
      "CREATE TABLE names(key TEXT, place_id INTEGER);"
      "CREATE INDEX names_key ON names(key);";
  if (!metaRows.empty()) sql += "INSERT INTO meta VALUES " + metaRows + ";";
  sql += extraSql;
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(raw);
}

}  // namespace verdalin::geocode
