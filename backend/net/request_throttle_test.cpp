#include "request_throttle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace verdalin::net {
namespace {

using namespace std::chrono_literals;
using Clock = RequestThrottle::Clock;

TEST(RequestThrottle, CallersThatComeTogetherStartOneIntervalApartAndAQuietSpellResets) {
  RequestThrottle throttle(350ms);
  auto start = Clock::now();
  EXPECT_EQ(throttle_wait(throttle, start), 0ms);
  EXPECT_EQ(throttle_wait(throttle, start), 350ms);
  EXPECT_EQ(throttle_wait(throttle, start), 700ms);
  EXPECT_EQ(throttle_wait(throttle, start + 2s), 0ms);
  // Part-way into a reserved slot only the rest is waited.
  EXPECT_EQ(throttle_wait(throttle, start + 2s + 100ms), 250ms);
}

TEST(RequestThrottle, ConcurrentCallersEachGetASlotOfTheirOwn) {
  RequestThrottle throttle(1100ms);
  auto now = Clock::now();
  std::vector<Clock::duration> waits(8);
  std::vector<std::thread> callers;
  for (auto& wait : waits) callers.emplace_back([&] { wait = throttle_wait(throttle, now); });
  for (auto& caller : callers) caller.join();
  std::sort(waits.begin(), waits.end());
  for (std::size_t i = 0; i < waits.size(); ++i) EXPECT_EQ(waits[i], i * 1100ms) << i;
}

}  // namespace
}  // namespace verdalin::net
