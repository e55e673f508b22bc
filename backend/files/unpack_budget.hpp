#pragma once
#include <cstdint>
#include <expected>
#include <mutex>
#include <string>

namespace verdalin::files {

/// Bytes that the packages being unpacked at once may unpack to between them.
inline constexpr std::uint64_t kUnpackBudgetBytes = 4294967296;
inline constexpr const char* kOverBudget = "archive unpacks to more than 4 GB";
inline constexpr const char* kBudgetSpentByOthers =
    "archives unpacked at the same time unpack to more than 4 GB; try again once the others are done";

/// One budget for every unpack running at once, so parallel calls cannot each fill
/// the temporary folder up to the limit. Each unpack takes its bytes as it writes
/// them, before it writes them, and gives them back when it ends.
class UnpackBudget {
 public:
  /// One unpack's part: at most `ownLimit` bytes of its own (never more than the
  /// whole budget), and no more than the others leave over. What it took goes back when it is dropped.
  class Share {
   public:
    Share(Share&& other) noexcept;
    Share& operator=(Share&&) = delete;
    ~Share();

    /// Takes `bytes` more, or answers why not: the package alone is over its limit
    /// (kOverBudget), or the unpacks running with it have spent the rest.
    std::expected<void, std::string> take(std::uint64_t bytes);

   private:
    friend class UnpackBudget;
    Share(UnpackBudget& budget, std::uint64_t ownLimit) : budget_(&budget), ownLimit_(ownLimit) {}

    UnpackBudget* budget_;
    std::uint64_t ownLimit_;
    std::uint64_t taken_ = 0;
  };

  /// A share whose own limit is the whole budget.
  Share share();
  Share share(std::uint64_t ownLimit);

  /// The whole budget; lowered in tests.
  static std::uint64_t limit();

 private:
  std::mutex lock_;
  std::uint64_t taken_ = 0;
};

/// The budget of this process.
UnpackBudget& unpackBudget();

#ifdef VERDALIN_TEST_BUILD
/// Lowers the bytes the packages being unpacked at once may unpack to, so tests can reach the limit.
void setUnpackBudgetForTests(std::uint64_t bytes);
#endif

}  // namespace verdalin::files
