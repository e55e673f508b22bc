#pragma once
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <string>

namespace verdalin::net {

/// The time limit of one kind of request to an outside service; test builds may shorten
/// it, so tests of slow servers end quickly.
class RequestTimeLimit {
 public:
  explicit constexpr RequestTimeLimit(int seconds) : seconds_(seconds) {}

  long milliseconds() const;
#ifdef VERDALIN_TEST_BUILD
  /// Zero: the real limit again.
  void shortenForTests(std::chrono::milliseconds limit) { shortenedMs_ = static_cast<long>(limit.count()); }
#endif

 private:
  int seconds_;
#ifdef VERDALIN_TEST_BUILD
  std::atomic<long> shortenedMs_{0};
#endif
};

/// Sets a handle up for one GET of an outside service: https only, a redirect answered
/// rather than followed, the time limit for the whole exchange and the program's user agent.
void setOutsideGet(CURL* handle, const std::string& address, const RequestTimeLimit& limit);

}  // namespace verdalin::net
