#pragma once
#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>

#include "backend/net/shortenable_limit.hpp"
#include "platform/core/json.hpp"
#include "update_manifest.hpp"

namespace verdalin::updater {

/// The version of the running program, as the build names it.
std::string running_version();
/// A manifest is a few kilobytes; anything past this is not one.
inline constexpr std::size_t kManifestCap = 1024 * 1024;
/// Reading a manifest must end within this, so an hourly check never hangs.
inline net::ShortenableLimit manifestTimeLimit{std::chrono::seconds(30)};

/// The base address the release files lie under (a build setting).
std::string update_base();

/// Reads the channel's manifest; answers the release it announces when it is newer
/// than the running program.
std::expected<std::optional<UpdateInfo>, std::string> read_release(const std::string& channel);

/// The command: `base` is accepted for the page's sake and never used.
std::expected<platform::Json, std::string> check_update(const std::string& channel, const std::optional<std::string>& base);

/// The manifest body of the channel, read within the limits.
std::expected<std::string, std::string> fetch_manifest(const std::string& channel);

#ifdef VERDALIN_TEST_BUILD
/// Sends the requests for the update base's host to `hostAndPort`, trusting `caFile`.
void routeUpdateBaseForTests(std::string hostAndPort, std::string caFile);
#endif

}  // namespace verdalin::updater
