/*
 * Writes the page's log records into the program's own log. `setup` opens the log file, and
 * `handle` checks each record, builds its target from the optional location and answers null once
 * it is written.
 */
#include "log_plugin.hpp"

#include "platform/core/app.hpp"
#include "platform/core/log.hpp"

namespace verdalin::platform {
namespace {

/// Page levels: 1 Trace, 2 Debug, 3 Info, 4 Warn, 5 Error.
std::optional<LogLevel> pageLevel(const Json& level) {
  // Negative, fractional and text levels stop here, before the conversion; 0 and numbers above 5
  // end in the default case.
  if (!level.is_number_unsigned()) return std::nullopt;
  switch (level.get<std::uint64_t>()) {
    case 1: return LogLevel::Trace;
    case 2: return LogLevel::Debug;
    case 3: return LogLevel::Info;
    case 4: return LogLevel::Warn;
    case 5: return LogLevel::Error;
    default: return std::nullopt;
  }
}

}  // namespace

std::string pageLogTarget(const Json& location) {
  if (location.is_string() && !location.get<std::string>().empty()) return "webview::" + location.get<std::string>();
  return "webview";
}

void LogPlugin::setup(App& app) {
  // Without a known log folder no file is opened here.
  if (!app.folders().appLog.empty()) openLogFile(app.folders().appLog / (app.context().config.productName + ".log"));
}

void LogPlugin::handle(const PluginCall& call, Responder respond) {
  if (call.command != "log") return respond(unknownPluginCommand(name(), call.command));
  auto level = pageLevel(call.args.value("level", Json()));
  const auto& message = call.args.value("message", Json());
  if (!level || !message.is_string()) return respond(ErrorText{"log: a record needs a level from 1 to 5 and a message"});
  // A location "main" gives the target "webview::main". A missing or non-text location is no error
  // and gives "webview".
  writeLog(*level, pageLogTarget(call.args.value("location", Json())), message.get<std::string>());
  respond(Json(nullptr));
}

}  // namespace verdalin::platform
