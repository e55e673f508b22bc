/*
 * Tickets and the number being served both start at 0 and rise by one, so work runs one piece at a
 * time in ticket order.
 */
#include "dispatch_order.hpp"

namespace verdalin::app {

std::uint64_t DispatchOrder::takeTicket() {
  std::lock_guard guard(lock_);
  return nextTicket_++;
}

void DispatchOrder::runInTurn(std::uint64_t ticket, const std::function<void()>& work) {
  {
    std::unique_lock guard(lock_);
    turnChanged_.wait(guard, [&] { return serving_ == ticket; });
  }
  // Runs without the lock, so new tickets can be taken meanwhile.
  work();
  {
    std::lock_guard guard(lock_);
    ++serving_;
  }
  // Wakes all waiters, since each waits for a different ticket and only one can go on.
  turnChanged_.notify_all();
}

}  // namespace verdalin::app
