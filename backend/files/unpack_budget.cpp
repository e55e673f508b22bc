/*
 * Keeps the count of bytes taken by all running unpacks, behind one lock, and lets each share add
 * to it and give its part back on destruction. A share checks its own limit first and the common
 * rest second, which decides the error text.
 */
#include "unpack_budget.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

namespace verdalin::files {

#ifdef VERDALIN_TEST_BUILD
namespace {
std::atomic<std::uint64_t> budgetForTests{kUnpackBudgetBytes};
}  // namespace

void setUnpackBudgetForTests(std::uint64_t bytes) { budgetForTests.store(bytes); }
std::uint64_t UnpackBudget::limit() { return budgetForTests.load(); }
#else
std::uint64_t UnpackBudget::limit() { return kUnpackBudgetBytes; }
#endif

// Empties the source, so only one of the two destructors gives the bytes back.
UnpackBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), ownLimit_(other.ownLimit_), taken_(std::exchange(other.taken_, 0)) {}

UnpackBudget::Share::~Share() {
  if (budget_ == nullptr) return;
  std::lock_guard guard(budget_->lock_);
  budget_->taken_ -= taken_;
}

std::expected<void, std::string> UnpackBudget::Share::take(std::uint64_t bytes) {
  // `taken_` never exceeds `ownLimit_`, so the subtraction cannot wrap.
  if (bytes > ownLimit_ - taken_) return std::unexpected(kOverBudget);
  std::lock_guard guard(budget_->lock_);
  auto whole = limit();
  // The first test prevents a wrap when the limit was lowered below what is already taken.
  if (budget_->taken_ > whole || bytes > whole - budget_->taken_) return std::unexpected(kBudgetSpentByOthers);
  budget_->taken_ += bytes;
  taken_ += bytes;
  return {};
}

UnpackBudget::Share UnpackBudget::share() { return share(limit()); }

UnpackBudget::Share UnpackBudget::share(std::uint64_t ownLimit) { return Share(*this, std::min(ownLimit, limit())); }

UnpackBudget& unpackBudget() {
  static UnpackBudget budget;
  return budget;
}

}  // namespace verdalin::files
