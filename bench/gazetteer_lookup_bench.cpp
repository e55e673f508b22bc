// One gazetteer_lookup of 1,000 keys on the gazetteer the build made, as the command
// runs it: find the file, open it, one statement for all keys, read every row, close,
// and write the answer's JSON.
// Two sets of keys: those of the 1,000 most populous Dutch and Belgian places (a tree's
// places), and the 1,000 keys that find the most places (the worst case, up to 50 each).
// Prints "gazetteer-lookup-1000-home: N ms" and "gazetteer-lookup-1000-common: N ms"
// (the medians of 21 runs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/geocode/gazetteer.hpp"

namespace {

using namespace verdalin;
constexpr int kRuns = 21;

constexpr const char* kHomeKeys =
    "SELECT n.key FROM names n JOIN gazetteer g ON g.id = n.place_id WHERE g.country IN ('NL', 'BE') "
    "GROUP BY n.key ORDER BY max(g.population) DESC LIMIT 1000";
constexpr const char* kCommonKeys = "SELECT key FROM names GROUP BY key ORDER BY count(*) DESC, key LIMIT 1000";

std::vector<std::string> keysOf(const std::filesystem::path& file, const char* sql) {
  auto connection = geocode::open_gazetteer(file).value();
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(connection.get(), sql, -1, &raw, nullptr);
  db::StatementHandle statement(raw);
  std::vector<std::string> keys;
  while (sqlite3_step(raw) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
  return keys;
}

/// The median time of one lookup of the keys, and how many places it answered.
std::pair<double, std::size_t> measure(const std::filesystem::path& resources, const std::vector<std::string>& keys) {
  std::vector<double> runs;
  std::size_t places = 0;
  for (int run = 0; run < kRuns; ++run) {
    auto start = std::chrono::steady_clock::now();
    auto found = geocode::gazetteer_lookup(resources, keys);
    auto answer = found ? geocode::placesJson(*found).text : std::string();
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!found) {
      std::fprintf(stderr, "%s\n", found.error().c_str());
      std::exit(1);
    }
    places = found->size();
  }
  std::sort(runs.begin(), runs.end());
  return {runs[runs.size() / 2], places};
}

}  // namespace

int main() {
  const std::filesystem::path resources = VERDALIN_RESOURCE_FOLDER;
  auto file = geocode::gazetteer_path(resources);
  if (!file) return std::fprintf(stderr, "%s\n", file.error().c_str()), 1;
  for (auto [name, sql] : {std::pair{"home", kHomeKeys}, std::pair{"common", kCommonKeys}}) {
    auto keys = keysOf(*file, sql);
    if (keys.size() != geocode::kGazetteerKeyLimit) return std::fprintf(stderr, "only %zu keys\n", keys.size()), 1;
    auto [ms, places] = measure(resources, keys);
    std::printf("gazetteer-lookup-1000-%s: %.1f ms (%zu places)\n", name, ms, places);
  }
}
