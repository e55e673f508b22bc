#include "update_commands.hpp"

#include <mutex>

#include "binary_swap.hpp"
#include "update_check.hpp"
#include "update_install.hpp"

namespace verdalin::updater {
namespace fs = std::filesystem;
namespace {

#ifdef VERDALIN_TEST_BUILD
std::mutex targetMutex;
fs::path targetForTests;
#endif

fs::path programFile() {
#ifdef VERDALIN_TEST_BUILD
  {
    std::lock_guard lock(targetMutex);
    if (!targetForTests.empty()) return targetForTests;
  }
#endif
  std::error_code ignored;
  return fs::read_symlink("/proc/self/exe", ignored);
}

InstallPlace place(const platform::App& app) { return {programFile(), app.folders().appData / "installers"}; }

/// The new program takes over: it is started, and this one ends.
std::expected<platform::Json, std::string> handOver(platform::App& app, const fs::path& binary) {
  if (auto started = start_program(binary); !started) return std::unexpected(started.error());
  app.exit(0);
  return platform::Json(nullptr);
}

}  // namespace

std::expected<platform::Json, std::string> install_update(platform::App& app, const std::string& channel,
                                                          const platform::ProgressSender& progress) {
  // Nothing could be checked, so nothing is fetched.
  if (std::string_view(VERDALIN_UPDATER_PUBKEY).empty()) return std::unexpected("this build carries no key to check updates with");
  auto where = place(app);
  auto installed = perform_update(where, channel, VERDALIN_UPDATER_PUBKEY, progress);
  if (!installed) return std::unexpected(installed.error());
  if (!*installed) return platform::Json(nullptr);
  return handOver(app, where.binary);
}

std::expected<platform::Json, std::string> previous_installer(const platform::App& app) {
  auto version = find_previous_installer(place(app).installers, running_version());
  return version ? platform::Json(*version) : platform::Json(nullptr);
}

std::expected<platform::Json, std::string> open_previous_installer(platform::App& app) {
  auto where = place(app);
  if (auto restored = restore_previous(where, running_version()); !restored) return std::unexpected(restored.error());
  return handOver(app, where.binary);
}

#ifdef VERDALIN_TEST_BUILD
void setInstallTargetForTests(fs::path binary) {
  std::lock_guard lock(targetMutex);
  targetForTests = std::move(binary);
}
#endif

}  // namespace verdalin::updater
