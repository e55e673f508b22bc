#pragma once
#include <expected>
#include <string>

#include "platform/core/app.hpp"
#include "platform/core/command_call.hpp"
#include "platform/core/json.hpp"

namespace verdalin::updater {

/// Installs the channel's newer release and starts it, ending this program; answers
/// null only when there is nothing newer.
std::expected<platform::Json, std::string> install_update(platform::App& app, const std::string& channel,
                                                          const platform::ProgressSender& progress);

/// The version of the saved previous program, or null; never fails.
std::expected<platform::Json, std::string> previous_installer(const platform::App& app);

/// Puts the saved previous program back and starts it, ending this one.
std::expected<platform::Json, std::string> open_previous_installer(platform::App& app);

#ifdef VERDALIN_TEST_BUILD
/// Installs over this program file instead of the running one (empty: the running one).
void setInstallTargetForTests(std::filesystem::path binary);
#endif

}  // namespace verdalin::updater
