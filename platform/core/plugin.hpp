#pragma once
#include <functional>
#include <string_view>

#include "command_answer.hpp"
#include "json.hpp"
#include "permissions.hpp"

namespace verdalin::platform {

class App;

/// One call of a plugin command that passed the permission check.
struct PluginCall {
  std::string_view command;
  const Json& args;
  const ResolvedScope& scope;
  std::string_view window;
  App& app;
};

using Responder = std::function<void(CommandAnswer)>;

/// A plugin of the window shell: a named group of "plugin:<name>|<command>" commands.
class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  /// Called once, in the order plugins were added, before the set-up hook.
  virtual void setup(App&) {}
  /// A script every page of a desktop window runs at document start, or nothing.
  virtual std::string_view pageScript() const { return {}; }
  /// Answers once through `respond`; may answer later from another thread.
  virtual void handle(const PluginCall& call, Responder respond) = 0;
};

/// The answer for a command name the plugin does not have.
inline CommandAnswer unknownPluginCommand(std::string_view plugin, std::string_view command) {
  return ErrorText{"plugin " + std::string(plugin) + " has no command " + std::string(command)};
}

}  // namespace verdalin::platform
