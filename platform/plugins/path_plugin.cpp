/*
 * Answers where a named folder is by looking the name up in a table built from the application's
 * folders on each call.
 */
#include "path_plugin.hpp"

#include "platform/core/app.hpp"

namespace verdalin::platform {

void PathPlugin::handle(const PluginCall& call, Responder respond) {
  if (call.command != "resolve_directory") return respond(unknownPluginCommand(name(), call.command));
  const auto& folders = call.app.folders();
  const std::pair<const char*, const std::filesystem::path*> known[] = {
      {"home", &folders.home},           {"document", &folders.documents}, {"appData", &folders.appData},
      {"appLocalData", &folders.appLocalData}, {"appConfig", &folders.appConfig}, {"appCache", &folders.appCache},
      {"appLog", &folders.appLog},       {"temp", &folders.temp}};
  // A missing `directory` becomes null, which matches no key and ends in "unknown directory null".
  // Names must match exactly, including case.
  auto directory = call.args.value("directory", Json());
  for (const auto& [key, path] : known) {
    if (directory != key) continue;
    // An empty path means the name is valid but the folder was not found, so it gets its own error
    // instead of an empty text.
    if (path->empty()) return respond(ErrorText{"path: the folder " + std::string(key) + " is not known"});
    return respond(Json(path->string()));
  }
  respond(ErrorText{"path: unknown directory " + directory.dump()});
}

}  // namespace verdalin::platform
