#pragma once
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app_context.hpp"
#include "asset_scope.hpp"
#include "command_call.hpp"
#include "desktop.hpp"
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

  // What the window plugins ask of the desktop. Calls arrive on the thread the host
  // delivered the page's call on; answers may come later. A host without a desktop
  // keeps these answers.
  virtual void pickFiles(const FileDialogRequest&, FileDialogAnswer answer) {
    answer(std::unexpected("dialog: no display to show a picker on"));
  }
  virtual void showMessage(const MessageRequest&, MessageAnswer answer) {
    answer(std::unexpected("dialog: no display to show a message on"));
  }
  /// Hands an address to the desktop's default handler for its scheme.
  virtual std::expected<void, std::string> openExternal(const std::string&) {
    return std::unexpected("opener: no desktop to open addresses on");
  }
  virtual std::vector<Monitor> availableMonitors() { return {}; }
  virtual std::optional<WindowFacts> windowFacts(std::string_view) { return std::nullopt; }
  /// Writes the remembered state of every tracked window now.
  virtual std::expected<void, std::string> saveWindowStates() { return {}; }
  /// Puts a tracked window back where the remembered state has it.
  virtual std::expected<void, std::string> restoreWindowState(std::string_view) { return {}; }
};

/// Says whether a path that lies inside the asset scope may still not be served.
using PathFilter = std::function<bool(const std::filesystem::path&)>;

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
  /// Set before the shell runs: paths the asset protocol refuses although they lie in its scope.
  void setAssetFilter(PathFilter refuses) { assetRefuses_ = std::move(refuses); }
  /// True when the page may load the file at `path` through the asset protocol.
  bool assetReadable(const std::filesystem::path& path) const;
  /// The page scripts of the plugins, in plugin order; every window's page runs them first.
  std::vector<std::string_view> pageScripts() const;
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
  PathFilter assetRefuses_;
  WindowHost* host_ = nullptr;
};

}  // namespace verdalin::platform
