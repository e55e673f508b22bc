/*
 * Gathers the parts of an application through chained calls, each of which returns the builder
 * itself. The parts stay in the builder until build moves them into the App, so one builder serves
 * for one App.
 */
#pragma once
#include <memory>
#include <vector>

#include "app.hpp"
#include "fatal.hpp"

namespace verdalin::platform {

/// Collects shared states, plugins and handlers in the order the application adds
/// them, then builds the `App` the shell runs.
class AppBuilder {
 public:
  template <class T>
  AppBuilder& manage(std::shared_ptr<T> state) {
    if (!states_.manage(std::move(state))) fatalError("state is already managed for this type");
    return *this;
  }

  AppBuilder& plugin(std::unique_ptr<Plugin> plugin) {
    // This order is the one App uses for set-up and page scripts. Of two plugins with the same
    // name, handleCall reaches only the first.
    plugins_.push_back(std::move(plugin));
    return *this;
  }

  AppBuilder& onWindowEvent(std::function<void(App&, const WindowEvent&)> handler) {
    // One function is kept, not a list: a later call replaces the earlier handler. The same holds
    // for setup and invokeHandler.
    handlers_.windowEvent = std::move(handler);
    return *this;
  }

  AppBuilder& setup(std::function<std::expected<void, std::string>(App&)> hook) {
    handlers_.setup = std::move(hook);
    return *this;
  }

  AppBuilder& invokeHandler(std::function<bool(CommandCall&)> dispatch) {
    handlers_.dispatch = std::move(dispatch);
    return *this;
  }

  std::unique_ptr<App> build(AppContext context, KnownFolders folders) {
    return std::make_unique<App>(std::move(context), std::move(folders), std::move(states_), std::move(plugins_),
                                 std::move(handlers_));
  }

 private:
  SharedStates states_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  AppHandlers handlers_;
};

}  // namespace verdalin::platform
