#include "window_state_plugin.hpp"

#include "platform/core/app.hpp"

namespace verdalin::platform {
namespace {

CommandAnswer answerOf(const std::expected<void, std::string>& done) {
  return done ? CommandAnswer(Json(nullptr)) : CommandAnswer(ErrorText{"window-state: " + done.error()});
}

}  // namespace

void WindowStatePlugin::handle(const PluginCall& call, Responder respond) {
  if (call.command == "filename") return respond(Json(std::string(kWindowStateFile)));
  if (call.command == "save_window_state") return respond(answerOf(call.app.windows().saveWindowStates()));
  if (call.command == "restore_state") {
    auto label = call.args.is_object() ? call.args.value("label", std::string(call.window)) : std::string(call.window);
    return respond(answerOf(call.app.windows().restoreWindowState(label)));
  }
  respond(unknownPluginCommand(name(), call.command));
}

}  // namespace verdalin::platform
