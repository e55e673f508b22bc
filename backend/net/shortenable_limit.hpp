#pragma once
#include <atomic>
#include <chrono>

namespace verdalin::net {

/// A time limit that test builds may shorten, so tests of slow servers end quickly;
/// release builds always take the real one.
class ShortenableLimit {
 public:
  explicit ShortenableLimit(std::chrono::milliseconds real) : real_(real) {}

  std::chrono::milliseconds get() const {
#ifdef VERDALIN_TEST_BUILD
    if (auto shortened = shortened_.load()) return std::chrono::milliseconds(shortened);
#endif
    return real_;
  }

#ifdef VERDALIN_TEST_BUILD
  /// Zero gives the real limit back.
  void shortenForTests(std::chrono::milliseconds limit) { shortened_ = limit.count(); }
#endif

 private:
  std::chrono::milliseconds real_;
#ifdef VERDALIN_TEST_BUILD
  std::atomic<std::chrono::milliseconds::rep> shortened_{0};
#endif
};

}  // namespace verdalin::net
