#include "thread_pools.hpp"

#include <chrono>

namespace verdalin::platform {

TaskPool::TaskPool(std::size_t workers) {
  if (workers == 0) workers = 1;
  for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

TaskPool::~TaskPool() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
}

void TaskPool::spawn(std::function<void()> job) {
  {
    std::lock_guard guard(lock_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void TaskPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock guard(lock_);
      wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

BlockingPool::BlockingPool(std::size_t maxThreads) : maxThreads_(maxThreads == 0 ? 1 : maxThreads) {}

BlockingPool::~BlockingPool() {
  std::unique_lock guard(lock_);
  stopping_ = true;
  wake_.notify_all();
  drained_.wait(guard, [this] { return threads_ == 0; });
}

void BlockingPool::spawn(std::function<void()> job) {
  std::lock_guard guard(lock_);
  jobs_.push_back(std::move(job));
  if (idle_ >= jobs_.size() || threads_ >= maxThreads_) {
    wake_.notify_one();
    return;
  }
  ++threads_;
  std::thread([this] { work(); }).detach();
}

void BlockingPool::work() {
  using namespace std::chrono_literals;
  std::unique_lock guard(lock_);
  for (;;) {
    ++idle_;
    bool woke = wake_.wait_for(guard, 10s, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (!woke || jobs_.empty()) break;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    guard.unlock();
    job();
    guard.lock();
  }
  --threads_;
  if (threads_ == 0) drained_.notify_all();
}

}  // namespace verdalin::platform
