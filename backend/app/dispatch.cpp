/*
 * Finds the entry for a call and runs it in the entry's mode. An inline call is prepared, run and
 * answered on the spot. A task call passes through two queues, first to read its arguments and
 * then to run the body, and takes its `respond` along to the end.
 */
#include "dispatch.hpp"

#include <optional>

#include "command_table.hpp"
#include "dispatch_order.hpp"
#include "platform/core/app.hpp"

namespace verdalin::app {
namespace {

DispatchOrder& batchOrder() {
  static DispatchOrder order;
  return order;
}

}  // namespace

bool dispatch_command(platform::CommandCall& call) {
  const CommandEntry* entry = findCommand(call.name);
  // Nothing has been moved out of the call yet, so the caller still holds it whole.
  if (entry == nullptr) return false;

  if (entry->mode == CommandMode::Inline) {
    auto prepared = entry->prepare(CommandBinder{call, entry->name});
    call.respond(prepared ? (*prepared)() : platform::CommandAnswer(prepared.error()));
    return true;
  }

  std::optional<std::uint64_t> ticket;
  // Taken before the spawn, while calls are still in their order of arrival; the tasks may
  // overtake each other afterwards.
  if (entry->mode == CommandMode::OrderedTask) ticket = batchOrder().takeTicket();
  // Fetched before `call` is moved into the task.
  platform::App& application = *call.app;
  application.tasks().spawn([entry, ticket, &application, call = std::move(call)]() mutable {
    auto prepared = entry->prepare(CommandBinder{call, entry->name});
    // Bodies wait on locks, disks and networks: they run where waiting holds up no other command.
    application.blocking().spawn([ticket, prepared = std::move(prepared), respond = std::move(call.respond)]() mutable {
      auto answer = [&] { respond(prepared ? (*prepared)() : platform::CommandAnswer(prepared.error())); };
      // A call whose arguments were refused takes its turn too: a ticket that is never run would
      // leave all later ones waiting.
      if (ticket) batchOrder().runInTurn(*ticket, answer);
      else answer();
    });
  });
  return true;
}

}  // namespace verdalin::app
