#pragma once
#include <chrono>
#include <expected>
#include <string>
#include <string_view>

#include "map_downloads.hpp"
#include "platform/core/app.hpp"

namespace verdalin::maps {

/// The map service every download comes from; catalogue file names follow it.
std::string_view map_download_base();

/// Downloads a catalogue pack into <maps folder>/<id>.pmtiles: streamed into a part
/// file of its own, hashed on the way, capped at the catalogue's size, and put in
/// place only when the digest matches both the page's and the catalogue's. No
/// redirect is followed and no proxy is used; a stalled or endless download ends.
std::expected<void, std::string> map_download(const platform::App& app, MapDownloads& downloads, const std::string& id,
                                              const std::string& url, const std::string& sha256);

#ifdef VERDALIN_TEST_BUILD
/// Sends downloads for the map service's host to `hostAndPort`, trusting the
/// authority in `caFile` (empty: off).
void setMapDownloadRouteForTests(std::string hostAndPort, std::string caFile);
/// Shortens the stall and total limits (zero: the real ones).
void setMapDownloadLimitsForTests(std::chrono::milliseconds stall, std::chrono::milliseconds total);
#endif

}  // namespace verdalin::maps
