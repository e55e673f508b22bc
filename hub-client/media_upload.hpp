#pragma once
#include <expected>
#include <string>

#include "bandwidth_limiter.hpp"
#include "hub_request.hpp"
#include "media_target.hpp"

namespace verdalin::hub_client {

/// Sends an open media file to the hub once its SHA-256 is still `hash` (either case):
/// asks the hub how much of it it holds, then sends the rest, paced. Answers the hub's
/// status and short answer, or {200, its text} when the hub already has the whole file.
std::expected<HubReply, std::string> upload_media(const MediaTarget& target, int file, const std::string& hash,
                                                  BandwidthLimiter& limiter);

}  // namespace verdalin::hub_client
