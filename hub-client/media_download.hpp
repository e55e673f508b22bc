#pragma once
#include <expected>
#include <string>

#include "bandwidth_limiter.hpp"
#include "hub_request.hpp"
#include "media_target.hpp"

namespace verdalin::hub_client {

/// The largest media file a download takes.
inline constexpr std::uint64_t kLargestMediaFile = std::uint64_t{1} << 30;

/// The log target of media transfers.
inline constexpr std::string_view kMediaLogTarget = "verdalin_hub_client::media";

/// The tree's two folders a download works in, opened and checked by the caller; every
/// name inside them is reached with the *at() calls and never through a link.
struct DownloadFolders {
  int media = -1;
  int parts = -1;
};

/// Fetches one media file into a part file, resuming what an earlier call left there,
/// and moves it into the media folder once its SHA-256 is `hash`. Answers {200, ""}
/// when the file is in place, and the hub's status and short answer when the hub's
/// answer did not become the file.
std::expected<HubReply, std::string> download_media(const MediaTarget& target, const DownloadFolders& folders,
                                                    const std::string& fileName, const std::string& hash,
                                                    BandwidthLimiter& limiter);

}  // namespace verdalin::hub_client
