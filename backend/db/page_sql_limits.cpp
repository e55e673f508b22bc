/*
 * Bounds how many calls of the page's SQL run at once and how long each may take. A PageSqlRun
 * takes a place in its constructor, then has SQLite call `check` every so many steps; a nonzero
 * answer there interrupts the statement, and stopText later words the reason. Its destructor
 * removes the handler and gives the place back.
 */
#include "page_sql_limits.hpp"

#include "db_error.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::db {
namespace {

/// Virtual machine steps between two looks at the clock: a few microseconds of work.
constexpr int kStepsPerCheck = 1000;

}  // namespace

std::size_t PageSqlBounds::running() {
  std::lock_guard guard(lock_);
  return running_;
}

std::size_t PageSqlBounds::waiting() {
  std::lock_guard guard(lock_);
  return waiting_;
}

void PageSqlBounds::enter() {
  std::unique_lock guard(lock_);
  ++waiting_;
  // The count is tested under the lock, so a freed place goes to one caller even when several
  // wake.
  left_.wait(guard, [&] { return running_ < limits_.running; });
  --waiting_;
  ++running_;
}

void PageSqlBounds::leave() {
  {
    std::lock_guard guard(lock_);
    --running_;
  }
  left_.notify_one();
}

PageSqlRun::PageSqlRun(PageSqlBounds& bounds, sqlite3* connection, const std::atomic<bool>& treeClosing, Kind kind)
    : bounds_(bounds),
      connection_(connection),
      treeClosing_(treeClosing),
      limit_(kind == Kind::Batch ? bounds.limits().batchTime : bounds.limits().time) {
  bounds_.enter();
  // Counted from when the call may run: waiting for a place is not its own doing.
  deadline_ = std::chrono::steady_clock::now() + limit_;
  sqlite3_progress_handler(connection_, kStepsPerCheck, check, this);
}

PageSqlRun::~PageSqlRun() {
  // Removed before the place is given up: the handler holds a pointer to this object, which is
  // about to go.
  sqlite3_progress_handler(connection_, 0, nullptr, nullptr);
  bounds_.leave();
}

int PageSqlRun::check(void* run) {
  auto& self = *static_cast<PageSqlRun*>(run);
  // Kept in a member, as answer() reads it after the statement has ended.
  if (std::chrono::steady_clock::now() > self.deadline_) self.pastTimeLimit_ = true;
  return self.treeClosing_ || self.pastTimeLimit_ ? 1 : 0;
}

std::string PageSqlRun::stopText() const {
  if (treeClosing_) return sqliteError("the tree was closed while its statement ran");
  auto milliseconds = limit_.count();
  // 60000 ms is worded as "60 s" and 100 ms as "100 ms"; 1500 ms stays "1500 ms" rather than
  // losing its half second.
  auto limit = milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + " s" : std::to_string(milliseconds) + " ms";
  return platform::errorText(platform::ErrorKind::Timeout, "the statement ran longer than " + limit + " and was stopped");
}

}  // namespace verdalin::db
