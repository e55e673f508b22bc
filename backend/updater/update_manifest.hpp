#pragma once
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"

namespace verdalin::updater {

/// Where a release manifest lies: the base without trailing "/", then "/" and
/// "latest-beta.json" for exactly "beta", "latest.json" for every other channel.
std::string manifest_url(std::string_view base, std::string_view channel);

/// What the update check answers of a newer release.
struct UpdateInfo {
  std::string version;  // canonical
  std::string notes;
  std::optional<std::string> date;
};

platform::Json updateInfoJson(const std::optional<UpdateInfo>& info);

/// The release the manifest announces when it is newer than `running`, nothing when it
/// is not; the JSON reader's or the version parser's message when either cannot be read.
std::expected<std::optional<UpdateInfo>, std::string> evaluate_manifest(std::string_view body, std::string_view running);

/// The download of a release for this system: the archive's address, the text of its
/// minisign signature file, and its size in bytes.
struct DownloadEntry {
  std::string url;
  std::string signature;
  std::uint64_t size = 0;
};

/// The platform key of this build, e.g. "linux-x86_64".
std::string platform_key();

/// The entry under `platform_key` in `platforms`, or the manifest's own `url`,
/// `signature` and `size`; the signature is decoded from Base64.
std::expected<DownloadEntry, std::string> download_entry(std::string_view body);

}  // namespace verdalin::updater
