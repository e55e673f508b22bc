/*
 * Passes the page's exit and restart requests on to the application, with exit code 0 when none is
 * given.
 */
#include "process_plugin.hpp"

#include "platform/core/app.hpp"

namespace verdalin::platform {

void ProcessPlugin::handle(const PluginCall& call, Responder respond) {
  if (call.command == "exit") {
    const auto& code = call.args.value("code", Json(0));
    if (!code.is_number_integer()) return respond(ErrorText{"process: exit code must be an integer"});
    // Answered before the exit is asked for, so the page's call does not depend on the shutdown.
    respond(Json(nullptr));
    call.app.exit(code.get<int>());
  } else if (call.command == "restart") {
    respond(Json(nullptr));
    call.app.restart();
  } else {
    respond(unknownPluginCommand(name(), call.command));
  }
}

}  // namespace verdalin::platform
