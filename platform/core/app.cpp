/*
 * Turns the configured asset patterns into allowed folders, sets up the plugins and routes the
 * calls of a page. A call passes the permission check first; its name then sends it either to one
 * plugin or to the application's dispatcher. A refusal or an unknown command goes back as an
 * ErrorText through the call's own responder. The host pointer starts out null, so attachHost must
 * run before anything that uses windows, exit or restart.
 */
#include "app.hpp"

#include "asset_access.hpp"
#include "command_arguments.hpp"
#include "page_arguments.hpp"

#include <atomic>
#include <memory>
#include <thread>

namespace verdalin::platform {
namespace {

std::size_t workerCount() {
  // hardware_concurrency returns 0 when the count is not known; two workers are used then.
  auto cores = std::thread::hardware_concurrency();
  return cores == 0 ? 2 : cores;
}

/// "plugin:fs|read_file" → ("fs", "read_file").
std::pair<std::string_view, std::string_view> splitPluginCommand(std::string_view name) {
  // The name must start with "plugin:", which handleCall checks beforehand. Both results are views
  // into the caller's string; without a bar the command is empty.
  name.remove_prefix(std::string_view("plugin:").size());
  auto bar = name.find('|');
  if (bar == std::string_view::npos) return {name, {}};
  return {name.substr(0, bar), name.substr(bar + 1)};
}

std::filesystem::path expandVariable(const std::string& pattern, const KnownFolders& folders) {
  auto replace = [&](std::string_view variable, const std::filesystem::path& value) -> std::optional<std::filesystem::path> {
    if (!pattern.starts_with(variable)) return std::nullopt;
    auto rest = pattern.substr(variable.size());
    if (rest.ends_with("/**")) rest.resize(rest.size() - 3);
    return value / std::filesystem::path(rest).relative_path();
  };
  if (auto path = replace("$HOME", folders.home)) return *path;
  if (auto path = replace("$APPDATA", folders.appData)) return *path;
  // A pattern with any other start gives an empty path, which the constructor skips, so it allows
  // nothing.
  return {};
}

/// A JSON library message without its "[json.exception.type_error.302] " tag.
std::string withoutTag(std::string_view message) {
  if (message.starts_with("[json.exception.")) {
    auto end = message.find("] ");
    if (end != std::string_view::npos) message.remove_prefix(end + 2);
  }
  return std::string(message);
}

}  // namespace

App::App(AppContext context, KnownFolders folders, SharedStates states, std::vector<std::unique_ptr<Plugin>> plugins,
         AppHandlers handlers)
    : context_(std::move(context)),
      folders_(std::move(folders)),
      states_(std::move(states)),
      plugins_(std::move(plugins)),
      handlers_(std::move(handlers)),
      tasks_(workerCount()) {
  for (const auto& pattern : context_.config.security.assetScope)
    if (auto folder = expandVariable(pattern, folders_); !folder.empty()) assetScope_.allowFolder(folder);
}

std::expected<void, std::string> App::start() {
  for (auto& plugin : plugins_) plugin->setup(*this);
  if (handlers_.setup) return handlers_.setup(*this);
  return {};
}

bool App::assetReadable(const std::filesystem::path& path) const {
  // The filter can only narrow the answer: it is asked only about paths that have already passed.
  return isAssetReadable(path, assetScope_, folders_.home) && !(assetRefuses_ && assetRefuses_(path));
}

std::vector<std::string_view> App::pageScripts() const {
  std::vector<std::string_view> scripts;
  for (const auto& plugin : plugins_)
    if (auto script = plugin->pageScript(); !script.empty()) scripts.push_back(script);
  return scripts;
}

void App::handleCall(CommandCall call) {
  call.app = this;
  auto permitted = checkPermission(context_.grants, {call.name, call.window, call.localOrigin});
  if (!permitted) {
    call.respond(ErrorText{permitted.error()});
    return;
  }
  if (call.name.starts_with("plugin:")) {
    auto [pluginName, command] = splitPluginCommand(call.name);
    for (auto& plugin : plugins_) {
      if (plugin->name() != pluginName) continue;
      // args below is a reference, so it needs an object that outlives the choice: the payload,
      // the page's arguments, or this static when the payload holds neither.
      static const Json empty = Json::object();
      const Json* held = std::get_if<Json>(&call.payload);
      if (auto* page = std::get_if<std::shared_ptr<PageArguments>>(&call.payload)) held = &(*page)->whole();
      const Json& args = held ? *held : empty;
      // Handlers read their arguments as fields of an object.
      if (!args.is_object())
        return call.respond(ErrorText{"invalid args for command `" + call.name + "`: " + describeMismatch(args, "a map")});
      // A handler that reads a field as the wrong type throws; that must become the
      // caller's error, not unwind into the window's event loop or the server.
      auto answered = std::make_shared<std::atomic<bool>>(false);
      // Copies of the responder share one flag, and the atomic exchange lets only the first answer
      // through, whichever thread it comes from.
      Responder respond = [answered, inner = call.respond](CommandAnswer answer) {
        if (!answered->exchange(true)) inner(std::move(answer));
      };
      try {
        plugin->handle(PluginCall{command, args, *permitted, call.window, *this}, respond);
      } catch (const Json::exception& error) {
        respond(ErrorText{"invalid args for command `" + call.name + "`: " + withoutTag(error.what())});
      }
      return;
    }
    call.respond(ErrorText{"Command " + call.name + " not allowed by ACL"});
    return;
  }
  // Copied beforehand, because dispatch takes the call by mutable reference and may have moved
  // from it by the time it returns false.
  auto respond = call.respond;
  std::string name = call.name;
  if (!handlers_.dispatch || !handlers_.dispatch(call)) respond(ErrorText{"Command " + name + " not found"});
}

}  // namespace verdalin::platform
