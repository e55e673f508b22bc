#include "platform/core/thread_pools.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>

namespace verdalin::platform {
namespace {

TEST(BlockingPool, JobsThatWaitForEachOtherAllRun) {
  // Many more waiting jobs than cores: each waits until all have started, which only
  // finishes when the pool gives every one of them a thread.
  constexpr int kJobs = 48;
  BlockingPool pool;
  std::latch allStarted(kJobs);
  std::atomic<int> finished = 0;
  std::promise<void> done;
  for (int i = 0; i < kJobs; ++i) {
    pool.spawn([&] {
      allStarted.arrive_and_wait();
      if (++finished == kJobs) done.set_value();
    });
  }
  EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(TaskPool, RunsEveryJob) {
  std::atomic<int> count = 0;
  std::promise<void> done;
  {
    TaskPool pool(2);
    for (int i = 0; i < 100; ++i)
      pool.spawn([&] {
        if (++count == 100) done.set_value();
      });
    done.get_future().wait();
  }
  EXPECT_EQ(count.load(), 100);
}

}  // namespace
}  // namespace verdalin::platform
