#pragma once
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app_context.hpp"
#include "asset_scope.hpp"
#include "command_call.hpp"
#include "known_folders.hpp"
#include "plugin.hpp"
#include "shared_states.hpp"
#include "thread_pools.hpp"

namespace verdalin::platform {

/// What a backend (the desktop window or serve mode) does for the portable core.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  /// Builds and shows a window from its record; the pop-out handler is attached to it.
  virtual std::expected<void, std::string> createWindow(const WindowConfig& window) = 0;
  /// Ends the event loop; the process then exits with `code`.
  virtual void exit(int code) = 0;
  virtual void restart() = 0;
};

struct WindowEvent {
  enum class Kind { CloseRequested, Destroyed } kind;
  std::string label;
};

/// The handlers an application installs before the shell runs.
struct AppHandlers {
  std::function<std::expected<void, std::string>(class App&)> setup;
  /// Takes a call of an application command; false when the name is none of its own.
  std::function<bool(CommandCall&)> dispatch;
  std::function<void(class App&, const WindowEvent&)> windowEvent;
};

/// The application handle commands receive as `app`.
class App {
 public:
  App(AppContext context, KnownFolders folders, SharedStates states, std::vector<std::unique_ptr<Plugin>> plugins,
      AppHandlers handlers);

  const AppContext& context() const { return context_; }
  const KnownFolders& folders() const { return folders_; }
  SharedStates& states() { return states_; }
  TaskPool& tasks() { return tasks_; }
  BlockingPool& blocking() { return blocking_; }
  AssetScope& assetScope() { return assetScope_; }
  const AppHandlers& handlers() const { return handlers_; }

  WindowHost& windows() { return *host_; }
  void attachHost(WindowHost& host) { host_ = &host; }

  /// Sets up the plugins in order, then runs the set-up hook once.
  std::expected<void, std::string> start();

  /// Routes one call of a page: plugin commands through the permission check to
  /// their plugin, the application's own commands to the dispatcher.
  void handleCall(CommandCall call);

  void exit(int code) { host_->exit(code); }
  void restart() { host_->restart(); }

 private:
  AppContext context_;
  KnownFolders folders_;
  SharedStates states_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  AppHandlers handlers_;
  TaskPool tasks_;
  BlockingPool blocking_;
  AssetScope assetScope_;
  WindowHost* host_ = nullptr;
};

}  // namespace verdalin::platform
