/*
 * Hands saving and restoring of window states to the window host and turns its results into
 * answers; it reads and writes no file itself.
 */
#include "window_state_plugin.hpp"

#include "platform/core/app.hpp"

namespace verdalin::platform {
namespace {

// Success carries no value, so the page gets null; a failure keeps the host's text behind the
// plugin's prefix.
CommandAnswer answerOf(const std::expected<void, std::string>& done) {
  return done ? CommandAnswer(Json(nullptr)) : CommandAnswer(ErrorText{"window-state: " + done.error()});
}

}  // namespace

void WindowStatePlugin::handle(const PluginCall& call, Responder respond) {
  if (call.command == "filename") return respond(Json(std::string(kWindowStateFile)));
  if (call.command == "save_window_state") return respond(answerOf(call.app.windows().saveWindowStates()));
  if (call.command == "restore_state") {
    // Without a label the calling window is restored.
    const auto& label = call.args.value("label", Json(std::string(call.window)));
    if (!label.is_string()) return respond(ErrorText{"window-state: label must be text"});
    return respond(answerOf(call.app.windows().restoreWindowState(label.get<std::string>())));
  }
  respond(unknownPluginCommand(name(), call.command));
}

}  // namespace verdalin::platform
