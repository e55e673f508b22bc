#include "dispatch.hpp"

#include "command_table.hpp"
#include "platform/core/app.hpp"

namespace verdalin::app {

bool dispatch_command(platform::CommandCall& call) {
  const CommandEntry* entry = findCommand(call.name);
  if (entry == nullptr) return false;

  if (entry->mode == CommandMode::Inline) {
    auto prepared = entry->prepare(CommandBinder{call, entry->name});
    call.respond(prepared ? (*prepared)() : platform::CommandAnswer(prepared.error()));
    return true;
  }

  platform::App& application = *call.app;
  application.tasks().spawn([entry, &application, call = std::move(call)]() mutable {
    auto prepared = entry->prepare(CommandBinder{call, entry->name});
    if (!prepared) {
      call.respond(prepared.error());
      return;
    }
    // Bodies wait on locks, disks and networks: they run where waiting holds up no other command.
    application.blocking().spawn([run = std::move(*prepared), respond = std::move(call.respond)]() mutable {
      respond(run());
    });
  });
  return true;
}

}  // namespace verdalin::app
