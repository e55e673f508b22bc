#include "lib.hpp"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <thread>

#include "backend/config/app_config.hpp"
#include "backend/db/trees.hpp"
#include "backend/db/write_streams.hpp"
#include "backend/feedback/crash_file.hpp"
#include "backend/files/file_streams.hpp"
#include "backend/files/import_packages.hpp"
#include "backend/finder/finder_scan.hpp"
#include "backend/maps/map_downloads.hpp"
#include "backend/maps/online_state.hpp"
#include "dispatch.hpp"
#include "platform/core/user_path.hpp"
#ifdef VERDALIN_TEST_BUILD
#include "backend/keychain/memory_credential_store.hpp"
#include "backend/online_tiles/tile_source.hpp"
#include "backend/updater/update_check.hpp"
#endif
#include "platform/core/app_builder.hpp"
#include "platform/core/stack_thread.hpp"
#include "platform/core/desktop_loader.hpp"
#include "platform/core/fatal.hpp"
#include "platform/plugins/dialog_plugin.hpp"
#include "platform/plugins/fs_plugin.hpp"
#include "platform/plugins/log_plugin.hpp"
#include "platform/plugins/opener_plugin.hpp"
#include "platform/plugins/path_plugin.hpp"
#include "platform/plugins/process_plugin.hpp"
#include "platform/plugins/store_plugin.hpp"
#include "platform/plugins/window_plugin.hpp"
#include "platform/plugins/window_state_plugin.hpp"
#include "platform/serve/serve_host.hpp"

namespace verdalin::app {
namespace {

constexpr std::size_t kConfigStackBytes = 8 * 1024 * 1024;

/// A desktop session the window can open on.
bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

}  // namespace

std::expected<void, std::string> setup_app(platform::App& app) {
  feedback::install_crash_hook(app);
  const auto& windows = app.context().config.windows;
  auto main = std::find_if(windows.begin(), windows.end(), [](const auto& window) { return window.label == "main"; });
  if (main == windows.end()) return std::unexpected("main window missing from the compiled-in configuration");
  if (auto created = app.windows().createWindow(*main); !created) return std::unexpected(created.error());
  // Import folders left by an earlier run; nobody waits for the sweep or hears of it.
  std::thread([temp = app.folders().temp] { files::sweep_stale_imports(temp); }).detach();
  return {};
}

std::unique_ptr<platform::App> build_app() {
  platform::AppBuilder builder;
  builder.manage(std::make_shared<db::Trees>())
      .manage(std::make_shared<db::WriteStreams>())
      .manage(std::make_shared<files::FileStreams>())
      .manage(std::make_shared<finder::FinderScan>())
      .manage(std::make_shared<maps::MapDownloads>())
      .manage(std::make_shared<maps::OnlineState>());
  builder.plugin(std::make_unique<platform::LogPlugin>())
      .plugin(std::make_unique<platform::DialogPlugin>())
      .plugin(std::make_unique<platform::FsPlugin>())
      .plugin(std::make_unique<platform::OpenerPlugin>())
      .plugin(std::make_unique<platform::ProcessPlugin>())
      .plugin(std::make_unique<platform::StorePlugin>())
      .plugin(std::make_unique<platform::WindowStatePlugin>())
      .plugin(std::make_unique<platform::PathPlugin>())
      .plugin(std::make_unique<platform::WindowPlugin>());
  builder.setup(setup_app).invokeHandler(dispatch_command);

  std::optional<std::expected<platform::AppContext, std::string>> context;
  auto started = platform::runOnThreadWithStack(kConfigStackBytes, [&] {
    context.emplace(config::build_app_context(platform::builtInFrontend()));
  });
  if (!started) platform::fatalError("unable to create thread with 8MiB stack");
  if (!*context) {
    std::fprintf(stderr, "the generated configuration failed during its creation: %s\n", context->error().c_str());
    std::exit(101);
  }

  auto folders = platform::resolveKnownFolders(config::kIdentifier).value_or(platform::KnownFolders{});
#ifdef VERDALIN_TEST_BUILD
  // Tests of the resource commands bring files of their own.
  if (const char* resources = std::getenv("VERDALIN_RESOURCE_DIR"); resources && *resources) folders.resources = resources;
  // Tests of the page bring a stand-in update server ("127.0.0.1:port", and the authority it is trusted by).
  if (const char* route = std::getenv("VERDALIN_TEST_UPDATE_ROUTE"); route && *route) {
    const char* authority = std::getenv("VERDALIN_TEST_UPDATE_CA");
    updater::routeUpdateBaseForTests(route, authority ? authority : "");
  }
  // And a stand-in online tile service, the same way.
  if (const char* route = std::getenv("VERDALIN_TEST_TILE_ROUTE"); route && *route) {
    const char* authority = std::getenv("VERDALIN_TEST_TILE_CA");
    online_tiles::setOnlineTilesRouteForTests(route, authority ? authority : "");
  }
#endif
  platform::setWritePlaces({folders.home, {folders.appData, folders.appLocalData, folders.temp}});
  return builder.build(std::move(**context), std::move(folders));
}

int run_app(const RunOptions& options) {
  auto application = build_app();
  // Files the page may not read on the person's behalf stay out of the asset protocol too.
  application->setAssetFilter(
      [](const std::filesystem::path& path) { return !platform::checkUserPath(path.string()); });
  if (!options.serve && hasDisplay()) {
    auto exitCode = platform::runDesktopShell(*application);
    if (!exitCode) platform::fatalError("error while running Verdalin: " + exitCode.error());
    return *exitCode;
  }
#ifdef VERDALIN_TEST_BUILD
  // Tests of the page keep their keys in memory, never in the keyring of whoever runs them.
  std::optional<keychain::MemoryCredentialStore> testCredentials;
  if (options.testHooks) testCredentials.emplace();
#endif
  return platform::runServeMode(*application, {options.port, options.testHooks});
}

}  // namespace verdalin::app
