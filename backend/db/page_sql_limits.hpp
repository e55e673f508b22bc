#pragma once
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <expected>
#include <mutex>
#include <string>

namespace verdalin::db {

/// How long one query of the page may run. Far beyond any query of the page's own: it
/// only stops SQL that would never end.
inline constexpr std::chrono::milliseconds kPageSqlTimeLimit{60'000};
/// How long one batch may run, as one transaction: longer, as the index builds and search
/// index of a very large import run in one batch; the tree's lock keeps only its own tree
/// waiting meanwhile.
inline constexpr std::chrono::milliseconds kPageBatchTimeLimit{600'000};
/// How many calls of the page's SQL run at once, over all trees; more wait their turn.
inline constexpr std::size_t kMaxRunningPageSql = 16;
/// The largest text, BLOB or row a statement may make or store.
inline constexpr int kMaxSqlValueBytes = 64 * 1024 * 1024;
/// The largest answer a query may gather, the call channel's cap.
inline constexpr std::size_t kMaxAnswerBytes = 256 * 1024 * 1024;

struct PageSqlLimits {
  std::chrono::milliseconds time = kPageSqlTimeLimit;
  std::chrono::milliseconds batchTime = kPageBatchTimeLimit;
  std::size_t running = kMaxRunningPageSql;
  std::size_t answerBytes = kMaxAnswerBytes;
};

/// The limits on the page's SQL, shared by every tree, and the calls running within them.
class PageSqlBounds {
 public:
  explicit PageSqlBounds(PageSqlLimits limits = {}) : limits_(limits) {}
  PageSqlBounds(const PageSqlBounds&) = delete;
  PageSqlBounds& operator=(const PageSqlBounds&) = delete;

  const PageSqlLimits& limits() const { return limits_; }
  std::size_t running();
  /// Calls waiting for a place to run.
  std::size_t waiting();

 private:
  friend class PageSqlRun;
  void enter();
  void leave();

  const PageSqlLimits limits_;
  std::mutex lock_;
  std::condition_variable left_;
  std::size_t running_ = 0;
  std::size_t waiting_ = 0;
};

/// One call of the page's SQL on one connection, from when it may run until it ends:
/// it holds a place among the running calls, and SQLite stops its statements once
/// the time limit is past or the tree begins to close.
class PageSqlRun {
 public:
  enum class Kind { Query, Batch };
  PageSqlRun(PageSqlBounds& bounds, sqlite3* connection, const std::atomic<bool>& treeClosing, Kind kind = Kind::Query);
  ~PageSqlRun();
  PageSqlRun(const PageSqlRun&) = delete;
  PageSqlRun& operator=(const PageSqlRun&) = delete;

  /// The most an answer of the call may hold.
  std::size_t answerCap() const { return bounds_.limits().answerBytes; }

  /// The call's result, its failure worded by why the run was stopped, when it was.
  template <class T>
  std::expected<T, std::string> answer(std::expected<T, std::string> result) const {
    if (!result && (treeClosing_ || pastTimeLimit_)) return std::unexpected(stopText());
    return result;
  }

 private:
  static int check(void* run);
  std::string stopText() const;

  PageSqlBounds& bounds_;
  sqlite3* connection_;
  const std::atomic<bool>& treeClosing_;
  std::chrono::milliseconds limit_;
  std::chrono::steady_clock::time_point deadline_;
  bool pastTimeLimit_ = false;
};

}  // namespace verdalin::db
