#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace verdalin::app {

/// Turns for work that must happen in the order its calls were taken: a call takes a
/// ticket when it is dispatched, and its work runs once every earlier ticket is done.
class DispatchOrder {
 public:
  std::uint64_t takeTicket();
  /// Waits for the ticket's turn, runs the work, then hands the turn on.
  void runInTurn(std::uint64_t ticket, const std::function<void()>& work);

 private:
  std::mutex lock_;
  std::condition_variable turnChanged_;
  std::uint64_t nextTicket_ = 0;
  std::uint64_t serving_ = 0;
};

}  // namespace verdalin::app
