#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "backend/net/shortenable_limit.hpp"
#include "platform/core/json.hpp"

namespace verdalin::updater {

/// The whole download must end within this; nothing received for `downloadStall` ends it sooner.
inline net::ShortenableLimit downloadTimeLimit{std::chrono::minutes(30)};
inline net::ShortenableLimit downloadStall{std::chrono::seconds(30)};
/// The download may run this far past the announced size before it is cut off.
inline constexpr std::uint64_t kDownloadMargin = 64 * 1024;
/// One progress message per this many bytes received, and one at the announced total.
inline constexpr std::uint64_t kProgressStep = 256 * 1024;
/// The name of the program file inside a release archive.
inline constexpr const char* kArchivedBinary = "verdalin";

/// Where an install works: the program file it replaces and the folder the previous
/// version is kept in.
struct InstallPlace {
  std::filesystem::path binary;
  std::filesystem::path installers;
};

using ProgressMessage = std::function<void(const platform::Json&)>;

/// Installs the channel's newer release over `place.binary`, checked against
/// `publicKey`; answers whether it did (false: nothing newer). The previous program
/// file is kept as the saved previous version.
std::expected<bool, std::string> perform_update(const InstallPlace& place, const std::string& channel,
                                                const std::string& publicKey, const ProgressMessage& progress);

/// The newest saved previous version older than `running`, canonical, or nothing.
std::optional<std::string> find_previous_installer(const std::filesystem::path& installers, std::string_view running);

/// Puts the saved previous version back in place of `place.binary`, after checking
/// that it is still the file that was saved.
std::expected<void, std::string> restore_previous(const InstallPlace& place, std::string_view running);

}  // namespace verdalin::updater
