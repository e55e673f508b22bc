#include "best_bm25.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "db_error.hpp"

namespace verdalin::db {
namespace {

// FTS5's bm25 constants; the arithmetic below follows its bm25 step by step, so a scored
// row gets the very same double and ties fall as they do under ORDER BY rank.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;

/// The worst of the best rows kept, as a score and a rowid read together without a lock: the
/// parts of a search ask for it at nearly every row, many of them tied with it, and another
/// part changes it now and then. A writer changes it under the lock of the rows kept; a
/// reader that overlapped a write reads again.
class WorstKept {
 public:
  std::pair<double, sqlite3_int64> read() const {
    for (;;) {
      const auto before = version_.load(std::memory_order_acquire);
      if (before % 2 != 0) continue;
      const std::pair worst{score_.load(std::memory_order_relaxed), rowid_.load(std::memory_order_relaxed)};
      std::atomic_thread_fence(std::memory_order_acquire);
      if (version_.load(std::memory_order_relaxed) == before) return worst;
    }
  }

  /// Only by the holder of the lock of the rows kept.
  void write(std::pair<double, sqlite3_int64> worst) {
    const auto before = version_.load(std::memory_order_relaxed);
    version_.store(before + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    score_.store(worst.first, std::memory_order_relaxed);
    rowid_.store(worst.second, std::memory_order_relaxed);
    version_.store(before + 2, std::memory_order_release);
  }

 private:
  std::atomic<std::uint64_t> version_{0};
  // Until as many rows as are kept came, any row may be among them.
  std::atomic<double> score_{std::numeric_limits<double>::infinity()};
  std::atomic<sqlite3_int64> rowid_{std::numeric_limits<sqlite3_int64>::max()};
};

/// The best rows kept by all the queries of one search ranked in parts, by score and then
/// rowid as the search orders them: a row that comes after all of them cannot be among the
/// search's hits, whichever part it is in.
class SharedBest {
 public:
  explicit SharedBest(std::size_t keep) : keep_(keep) {}

  /// Whether a row of `score` at `rowid` may still be among the best. The worst kept only
  /// gets better: read a moment before another part kept a better row, it admits a row that
  /// row would have left out, which is then kept for nothing, never one it should keep.
  bool admits(double score, sqlite3_int64 rowid) const { return std::pair{score, rowid} < worst_.read(); }

  void keep(double score, sqlite3_int64 rowid) {
    if (keep_ == 0) return;
    std::lock_guard lock(mutex_);
    if (best_.size() == keep_) {
      if (std::pair{score, rowid} >= best_.top()) return;
      best_.pop();
    }
    best_.emplace(score, rowid);
    if (best_.size() == keep_) worst_.write(best_.top());
  }

 private:
  const std::size_t keep_;
  std::mutex mutex_;
  std::priority_queue<std::pair<double, sqlite3_int64>> best_;
  // On a cache line of its own: the lock's line changes with every row kept.
  alignas(64) WorstKept worst_;
};

/// One column of a table read row after row through one blob handle moved from row to row,
/// which costs less than FTS5's own statement run once per row. The table is named by the
/// query, so what it reads is trusted only once the first row's value agreed with FTS5's own.
class MovingBlob {
 public:
  void name(std::string table, std::string column) {
    table_ = std::move(table);
    column_ = std::move(column);
  }
  /// Whether the values read may stand for FTS5's: the first row's agreed.
  bool trusted() const { return settled_ && !table_.empty(); }
  /// Told once, at the first row, whether its value agreed with FTS5's; if not, nothing is
  /// read from now on, as the table turned out not to be the one meant.
  void settle(bool agreed) {
    if (settled_) return;
    settled_ = true;
    if (agreed) return;
    handle_.reset();
    table_.clear();
  }

  /// The length in bytes of the row's value; nothing when no table is named, the row is
  /// missing or its value is neither a text nor a blob.
  std::optional<int> moveTo(sqlite3* connection, sqlite3_int64 rowid) {
    if (table_.empty()) return std::nullopt;
    int rc = SQLITE_OK;
    if (handle_) {
      rc = sqlite3_blob_reopen(handle_.get(), rowid);
    } else {
      sqlite3_blob* opened = nullptr;
      rc = sqlite3_blob_open(connection, "main", table_.c_str(), column_.c_str(), rowid, 0, &opened);
      handle_.reset(opened);
    }
    if (rc != SQLITE_OK) {
      // A handle that failed to move is spent; the next row opens another.
      handle_.reset();
      return std::nullopt;
    }
    return sqlite3_blob_bytes(handle_.get());
  }
  /// The first `bytes` of the value of the row moved to.
  bool read(void* into, int bytes) { return sqlite3_blob_read(handle_.get(), into, bytes, 0) == SQLITE_OK; }

 private:
  std::string table_;
  std::string column_;
  BlobHandle handle_;
  bool settled_ = false;
};

/// What one query keeps between its rows: the phrase weights, and the best scores so far.
struct QueryScores {
  double averageLength = 0;
  std::vector<double> idf;
  std::vector<double> frequency;
  std::vector<int> leastColumnSize;
  std::size_t keep = 0;
  // The `keep` lowest (best) scores so far, the worst of them on top.
  std::priority_queue<double> best;
  // The size records of the table, when it was named.
  MovingBlob sizes;
  // With `best_bm25_kept`: the search's best scores over all its parts, and the last row's
  // answer, as the query asks for it both to leave rows out and to order the rest.
  std::shared_ptr<SharedBest> shared;
  // With `best_bm25_kept` given a column: the texts of that column whose rows may be kept,
  // and the column in the table's stored content, when it was named.
  std::optional<int> keptColumn;
  std::vector<std::string> keptTexts;
  MovingBlob keptColumnValues;
  sqlite3_int64 lastRowid = 0;
  std::optional<double> lastScore;
  bool scoredAny = false;
};

void dropQueryScores(void* scores) { delete static_cast<QueryScores*>(scores); }

/// One varint of SQLite's record format (as FTS5 writes its size records); its length in
/// bytes, or 0 when the bytes end before it does.
int readVarint(const unsigned char* at, int left, std::uint64_t& value) {
  value = 0;
  for (int i = 0; i < 9 && i < left; ++i) {
    if (i == 8) {
      value = (value << 8) | at[i];
      return 9;
    }
    value = (value << 7) | (at[i] & 0x7f);
    if ((at[i] & 0x80) == 0) return i + 1;
  }
  return 0;
}

/// The row's size summed over its columns, read from its size record as FTS5 reads it;
/// nothing when the record cannot be read so, and FTS5 is asked instead.
std::optional<int> recordedSize(QueryScores& scores, sqlite3* connection, sqlite3_int64 rowid, int columns) {
  const auto moved = scores.sizes.moveTo(connection, rowid);
  if (!moved) return std::nullopt;
  const int bytes = *moved;
  unsigned char record[64];
  if (bytes <= 0 || bytes > static_cast<int>(sizeof record) || !scores.sizes.read(record, bytes)) return std::nullopt;
  std::uint64_t total = 0;
  int at = 0;
  for (int column = 0; column < columns; ++column) {
    std::uint64_t size = 0;
    const int used = readVarint(record + at, bytes - at, size);
    if (used == 0) return std::nullopt;
    at += used;
    total += static_cast<std::uint32_t>(size);
  }
  if (at != bytes || total > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
  return static_cast<int>(total);
}

/// The row's size in tokens over all columns; the size record is checked against FTS5's
/// own answer at the first row, so a name that leads to another table's records is not used.
int rowSize(QueryScores& scores, const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3* connection, int& length) {
  const auto recorded = recordedSize(scores, connection, api->xRowid(fts), api->xColumnCount(fts));
  if (recorded && scores.sizes.trusted()) {
    length = *recorded;
    return SQLITE_OK;
  }
  if (int rc = api->xColumnSize(fts, -1, &length); rc != SQLITE_OK) return rc;
  scores.sizes.settle(recorded && *recorded == length);
  return SQLITE_OK;
}

int countRow(const Fts5ExtensionApi*, Fts5Context*, void* rows) {
  ++*static_cast<sqlite3_int64*>(rows);
  return SQLITE_OK;
}

using HandedCounts = std::vector<std::optional<sqlite3_int64>>;

/// Phrase counts handed by one query of a search to its other queries, on any connection:
/// a search ranked in parts counts a common word's rows beside the parts, and each part takes
/// that count instead of building the word's whole list again to count it. The count may come
/// in shares, each of a stretch of the index counted side by side; it is ready once all are in.
class CountsHandOff {
 public:
  void hand(const std::string& key, const HandedCounts& share, std::size_t shares) {
    {
      std::lock_guard lock(mutex_);
      const auto now = Clock::now();
      // The parts of a search take its counts within moments; none asks for older ones,
      // and a few searches at once hand no more than a few counts.
      std::erase_if(handed_, [&](const auto& entry) { return now - entry.second.at > kKeptFor; });
      if (!handed_.contains(key) && handed_.size() >= kMostKept)
        handed_.erase(std::ranges::min_element(handed_, {}, [](const auto& entry) { return entry.second.at; }));
      auto [at, made] = handed_.try_emplace(key);
      // A whole count handed again stands for the one before.
      if (made || shares == 1)
        at->second = Handed{share, 1, shares, now};
      else
        at->second.add(share, shares);
    }
    arrived_.notify_all();
  }

  /// The counts handed under `key`, waited for up to `patience`; nothing when they are not all in.
  std::optional<HandedCounts> await(const std::string& key, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    std::optional<HandedCounts> found;
    arrived_.wait_for(lock, patience, [&] {
      const auto at = handed_.find(key);
      if (at != handed_.end() && at->second.complete()) found = at->second.counts;
      return found.has_value();
    });
    return found;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kKeptFor = std::chrono::seconds(30);
  static constexpr std::size_t kMostKept = 64;
  struct Handed {
    HandedCounts counts;
    std::size_t arrived = 0;
    std::size_t expected = 0;
    Clock::time_point at;

    bool complete() const { return arrived == expected; }

    /// Adds one more share; shares that do not add up to one count leave every phrase to be
    /// counted by the parts.
    void add(const HandedCounts& share, std::size_t shares) {
      if (shares != expected || complete() || share.size() != counts.size()) {
        std::ranges::fill(counts, std::nullopt);
        arrived = expected;
        return;
      }
      for (std::size_t phrase = 0; phrase < share.size(); ++phrase) {
        sqlite3_int64 sum = 0;
        // A sum beyond any count of rows says nothing either.
        const bool summed =
            counts[phrase] && share[phrase] && !__builtin_add_overflow(*counts[phrase], *share[phrase], &sum);
        counts[phrase] = summed ? std::optional(sum) : std::nullopt;
      }
      ++arrived;
    }
  };
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::string, Handed> handed_;
};

CountsHandOff& countsHandOff() {
  static CountsHandOff handOff;
  return handOff;
}

// Counting beside the parts takes about as long as a part's own start; a count that never
// comes (its query failed or was never sent) leaves each part to count after this wait.
constexpr auto kCountPatience = std::chrono::milliseconds(2000);

/// The phrase counts from `first` on: an integer, or NULL for a phrase left to the parts.
std::optional<HandedCounts> phraseCounts(int first, int count, sqlite3_value** values) {
  HandedCounts counts;
  for (int phrase = first; phrase < count; ++phrase) {
    const int type = sqlite3_value_type(values[phrase]);
    if (type == SQLITE_INTEGER && sqlite3_value_int64(values[phrase]) >= 0)
      counts.emplace_back(sqlite3_value_int64(values[phrase]));
    else if (type == SQLITE_NULL)
      counts.emplace_back(std::nullopt);
    else
      return std::nullopt;
  }
  return counts;
}

void handCounts(sqlite3_context* context, int count, sqlite3_value** values) {
  const auto counts = count < 1 || sqlite3_value_type(values[0]) != SQLITE_TEXT ? std::nullopt : phraseCounts(1, count, values);
  if (!counts) {
    sqlite3_result_error(context, "best_bm25_counts takes a key and the rows of each phrase", -1);
    return;
  }
  countsHandOff().hand(reinterpret_cast<const char*>(sqlite3_value_text(values[0])), *counts, 1);
  sqlite3_result_int(context, count - 1);
}

void handCountShare(sqlite3_context* context, int count, sqlite3_value** values) {
  constexpr sqlite3_int64 kMostShares = 64;
  const bool sharesGiven = count >= 2 && sqlite3_value_type(values[1]) == SQLITE_INTEGER &&
                           sqlite3_value_int64(values[1]) >= 1 && sqlite3_value_int64(values[1]) <= kMostShares;
  const auto counts = count < 2 || sqlite3_value_type(values[0]) != SQLITE_TEXT || !sharesGiven
                          ? std::nullopt
                          : phraseCounts(2, count, values);
  if (!counts) {
    sqlite3_result_error(context, "best_bm25_count_share takes a key, the number of shares and the rows of each phrase",
                         -1);
    return;
  }
  countsHandOff().hand(reinterpret_cast<const char*>(sqlite3_value_text(values[0])), *counts,
                       static_cast<std::size_t>(sqlite3_value_int64(values[1])));
  sqlite3_result_int(context, count - 2);
}

int startQuery(const Fts5ExtensionApi* api, Fts5Context* fts, std::size_t keep, const std::optional<std::string>& table,
               const std::optional<std::string>& countsKey, QueryScores** made) {
  auto scores = std::make_unique<QueryScores>();
  if (table) scores->sizes.name(*table + "_docsize", "sz");
  const int phrases = api->xPhraseCount(fts);
  scores->idf.resize(phrases);
  scores->frequency.resize(phrases);
  scores->leastColumnSize.resize(api->xColumnCount(fts));
  scores->keep = keep;
  sqlite3_int64 rows = 0;
  sqlite3_int64 tokens = 0;
  if (int rc = api->xRowCount(fts, &rows); rc != SQLITE_OK) return rc;
  if (int rc = api->xColumnTotalSize(fts, -1, &tokens); rc != SQLITE_OK) return rc;
  scores->averageLength = static_cast<double>(tokens) / static_cast<double>(rows);
  HandedCounts handed;
  if (countsKey)
    if (auto counts = countsHandOff().await(*countsKey, kCountPatience);
        counts && counts->size() <= static_cast<std::size_t>(phrases))
      handed = std::move(*counts);
  handed.resize(static_cast<std::size_t>(phrases));
  for (int phrase = 0; phrase < phrases; ++phrase) {
    sqlite3_int64 hits = handed[phrase].value_or(0);
    if (!handed[phrase])
      if (int rc = api->xQueryPhrase(fts, phrase, &hits, countRow); rc != SQLITE_OK) return rc;
    // Below zero (a phrase in more than half the rows) bm25 takes a small positive weight.
    double idf = std::log((rows - hits + 0.5) / (hits + 0.5));
    scores->idf[phrase] = idf <= 0.0 ? 1e-6 : idf;
  }
  *made = scores.get();
  return api->xSetAuxdata(fts, scores.release(), dropQueryScores);
}

double scoreOf(const QueryScores& scores, double length) {
  double score = 0.0;
  // A phrase missing from the row adds exactly 0.0 to bm25's sum, so leaving it out
  // changes no score; a common word comes with many spellings a row seldom holds.
  for (std::size_t i = 0; i < scores.idf.size(); ++i)
    if (scores.frequency[i] != 0.0)
      score += scores.idf[i] * ((scores.frequency[i] * (kK1 + 1.0)) /
                                (scores.frequency[i] + kK1 * (1 - kB + kB * length / scores.averageLength)));
  return -1.0 * score;
}

/// The best scores shared by the queries ranked under `key`; made by the first of them.
std::shared_ptr<SharedBest> sharedBest(const std::string& key, std::size_t keep) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<SharedBest>> searches;
  std::lock_guard lock(mutex);
  // An entry lives as long as a query of its search does.
  std::erase_if(searches, [](const auto& entry) { return entry.second.expired(); });
  auto& entry = searches[key];
  auto found = entry.lock();
  if (!found) {
    found = std::make_shared<SharedBest>(keep);
    entry = found;
  }
  return found;
}

/// Which of the two functions runs: `best_bm25` orders every row; `best_bm25_kept` answers
/// NULL for a row that cannot be kept, for the query to leave out.
enum class Answer { EveryRow, KeptRows };
constexpr Answer kEveryRow = Answer::EveryRow;
constexpr Answer kKeptRows = Answer::KeptRows;

/// Whether best_bm25_kept's values after the search's key name a column of the table and at
/// least one text: none at all, or a column number followed by texts.
bool namesKeptTexts(const Fts5ExtensionApi* api, Fts5Context* fts, int count, sqlite3_value** values) {
  if (count == 3) return true;
  if (count < 5 || sqlite3_value_type(values[3]) != SQLITE_INTEGER) return false;
  const sqlite3_int64 column = sqlite3_value_int64(values[3]);
  if (column < 0 || column >= api->xColumnCount(fts)) return false;
  for (int at = 4; at < count; ++at)
    if (sqlite3_value_type(values[at]) != SQLITE_TEXT) return false;
  return true;
}

bool isKeptText(const QueryScores& scores, std::string_view text) {
  return std::ranges::find(scores.keptTexts, text) != scores.keptTexts.end();
}

/// Whether the row's column holds one of the kept texts; always so without a column. The
/// value is read from the table's stored content, which is checked against FTS5's own answer
/// at the first row, as the size records are.
int holdsKeptText(QueryScores& scores, const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3* connection,
                  bool& holds) {
  holds = true;
  if (!scores.keptColumn) return SQLITE_OK;
  const auto stored = scores.keptColumnValues.moveTo(connection, api->xRowid(fts));
  std::optional<std::string> read;
  if (stored && scores.keptColumnValues.trusted()) {
    // A value of another length is none of the texts, and is not read.
    const auto length = static_cast<std::size_t>(*stored);
    holds = std::ranges::any_of(scores.keptTexts, [&](const std::string& kept) { return kept.size() == length; });
    if (!holds) return SQLITE_OK;
  }
  if (stored) {
    read.emplace(*stored, '\0');
    if (!scores.keptColumnValues.read(read->data(), *stored)) read.reset();
  }
  if (read && scores.keptColumnValues.trusted()) {
    holds = isKeptText(scores, *read);
    return SQLITE_OK;
  }
  const char* text = nullptr;
  int bytes = 0;
  if (int rc = api->xColumnText(fts, *scores.keptColumn, &text, &bytes); rc != SQLITE_OK) return rc;
  // A NULL equals no text, the empty one included.
  holds = text != nullptr && isKeptText(scores, std::string_view(text, bytes));
  scores.keptColumnValues.settle(read && text != nullptr && *read == std::string_view(text, bytes));
  return SQLITE_OK;
}

void bestBm25(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int count,
              sqlite3_value** values) {
  const bool keptOnly = *static_cast<const Answer*>(api->xUserData(fts)) == Answer::KeptRows;
  if (count < 1 || (!keptOnly && count > 3) || (keptOnly && !namesKeptTexts(api, fts, count, values)) ||
      sqlite3_value_type(values[0]) != SQLITE_INTEGER || sqlite3_value_int64(values[0]) < 0 ||
      (count >= 2 && sqlite3_value_type(values[1]) != SQLITE_TEXT) ||
      (count >= 3 && sqlite3_value_type(values[2]) != SQLITE_TEXT)) {
    sqlite3_result_error(context,
                         keptOnly ? "best_bm25_kept takes the table, the number of rows kept, the table's name, the "
                                    "search's key and maybe a column with the texts of the rows it keeps"
                                  : "best_bm25 takes the table, the number of rows kept, maybe the table's name and a "
                                    "key of handed counts",
                         -1);
    return;
  }
  auto* scores = static_cast<QueryScores*>(api->xGetAuxdata(fts, 0));
  if (scores == nullptr) {
    std::optional<std::string> table;
    if (count >= 2) table = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
    std::optional<std::string> countsKey;
    if (count >= 3) countsKey = reinterpret_cast<const char*>(sqlite3_value_text(values[2]));
    const auto keep = static_cast<std::size_t>(sqlite3_value_int64(values[0]));
    if (int rc = startQuery(api, fts, keep, table, countsKey, &scores); rc != SQLITE_OK)
      return sqlite3_result_error_code(context, rc);
    if (keptOnly) {
      scores->shared = sharedBest(*countsKey, keep);
      if (count > 3) {
        scores->keptColumn = static_cast<int>(sqlite3_value_int64(values[3]));
        scores->keptColumnValues.name(*table + "_content", "c" + std::to_string(*scores->keptColumn));
        for (int at = 4; at < count; ++at)
          scores->keptTexts.emplace_back(reinterpret_cast<const char*>(sqlite3_value_text(values[at])),
                                         sqlite3_value_bytes(values[at]));
      }
    }
  }
  const sqlite3_int64 rowid = api->xRowid(fts);
  if (keptOnly && scores->scoredAny && rowid == scores->lastRowid) {
    if (!scores->lastScore) return sqlite3_result_null(context);
    return sqlite3_result_double(context, *scores->lastScore);
  }
  const auto answer = [&](std::optional<double> score) {
    scores->scoredAny = true;
    scores->lastRowid = rowid;
    scores->lastScore = score;
    if (score)
      sqlite3_result_double(context, *score);
    else
      sqlite3_result_null(context);
  };
  std::fill(scores->frequency.begin(), scores->frequency.end(), 0.0);
  std::fill(scores->leastColumnSize.begin(), scores->leastColumnSize.end(), 0);
  int instances = 0;
  if (int rc = api->xInstCount(fts, &instances); rc != SQLITE_OK) return sqlite3_result_error_code(context, rc);
  for (int i = 0; i < instances; ++i) {
    int phrase = 0, column = 0, offset = 0;
    if (int rc = api->xInst(fts, i, &phrase, &column, &offset); rc != SQLITE_OK)
      return sqlite3_result_error_code(context, rc);
    scores->frequency[phrase] += 1.0;
    scores->leastColumnSize[column] = std::max(scores->leastColumnSize[column], offset + 1);
  }
  const bool full = scores->keep > 0 && scores->best.size() == scores->keep;
  // Beaten by the query's own kept rows, a row loses even a tie, coming after them; among
  // the rows another part kept, a tie is placed by rowid.
  const auto beaten = [&](double score) {
    return (full && score >= scores->best.top()) || (scores->shared && !scores->shared->admits(score, rowid));
  };
  if (full || scores->shared) {
    // A column holds at least the tokens up to its last match, and the score only falls as
    // the row grows: at that least size the row already fails to beat the kept ones, so
    // its true score does too, and as a later row it loses even a tie.
    int leastLength = 0;
    for (int size : scores->leastColumnSize) leastLength += size;
    const double bound = scoreOf(*scores, leastLength);
    if (beaten(bound)) {
      if (keptOnly) return answer(std::nullopt);
      return sqlite3_result_double(context, bound);
    }
  }
  sqlite3* connection = sqlite3_context_db_handle(context);
  if (keptOnly) {
    // Only a row that its least score does not rule out is read for the column's text; a
    // row of another text is neither scored in full nor counted as kept.
    bool holds = true;
    if (int rc = holdsKeptText(*scores, api, fts, connection, holds); rc != SQLITE_OK)
      return sqlite3_result_error_code(context, rc);
    if (!holds) return answer(std::nullopt);
  }
  int length = 0;
  if (int rc = rowSize(*scores, api, fts, connection, length); rc != SQLITE_OK)
    return sqlite3_result_error_code(context, rc);
  const double score = scoreOf(*scores, length);
  if (keptOnly && beaten(score)) return answer(std::nullopt);
  if (!full) {
    if (scores->keep > 0) scores->best.push(score);
  } else if (score < scores->best.top()) {
    scores->best.pop();
    scores->best.push(score);
  }
  if (scores->shared) scores->shared->keep(score, rowid);
  if (keptOnly) return answer(score);
  sqlite3_result_double(context, score);
}

}  // namespace

std::expected<void, std::string> addBestBm25(sqlite3* connection) {
  fts5_api* fts = nullptr;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &raw, nullptr) != SQLITE_OK)
    return std::unexpected(lastError(connection));
  StatementHandle asking(raw);
  sqlite3_bind_pointer(raw, 1, static_cast<void*>(&fts), "fts5_api_ptr", nullptr);
  if (sqlite3_step(raw) != SQLITE_ROW || fts == nullptr) return std::unexpected(sqliteError("FTS5 is missing"));
  for (const auto& [name, answer] : {std::pair{kBestBm25Function, &kEveryRow}, std::pair{kBestBm25KeptFunction, &kKeptRows}})
    if (fts->xCreateFunction(fts, name, const_cast<Answer*>(answer), bestBm25, nullptr) != SQLITE_OK)
      return std::unexpected(lastError(connection));
  for (const auto& [name, hand] : {std::pair{kHandCountsFunction, &handCounts}, std::pair{kHandCountShareFunction, &handCountShare}})
    if (sqlite3_create_function_v2(connection, name, -1, SQLITE_UTF8, nullptr, hand, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      return std::unexpected(lastError(connection));
  return {};
}

}  // namespace verdalin::db
