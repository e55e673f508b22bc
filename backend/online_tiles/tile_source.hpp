#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::online_tiles {

/// Every answer of the tile service is read up to this and refused beyond it.
inline constexpr std::size_t kMaxTileBytes = 4 * 1024 * 1024;
/// A known version younger than this is used without asking the service.
inline constexpr std::uint64_t kFreshSeconds = 21600;

/// The tile-set version and when the service told it.
struct TileVersion {
  std::optional<std::string> version;
  std::uint64_t readAt = 0;
};

/// The online tile service as this process knows it; one, shared by every tile request.
struct TileSource {
  std::string baseUrl;
  std::filesystem::path cacheDir;

  std::mutex versionLock;
  TileVersion current;
  /// After the service could not be reached: until then it is not asked again, and
  /// what the cache lacks is answered with that failure at once.
  std::optional<std::chrono::steady_clock::time_point> offlineUntil;
  std::string offlineText;

  std::mutex storedLock;
  std::uint64_t storedTiles = 0;
};

/// The base address of the tile service, without a trailing slash.
std::string_view online_tiles_base();

/// 1 to 40 characters of A to Z, a to z, 0 to 9, "_" and "-".
bool isTileVersion(std::string_view version);

/// The version kept in "template.txt": "<version> <read_at>", white space around it allowed.
TileVersion parseTemplateText(std::string_view text);

/// True when the known version is young enough: age below 6 hours, a future read time counting as age 0.
bool isFresh(const TileVersion& known, std::uint64_t now);

/// A new source for the service at `baseUrl`, its cache in `cacheDir`; reads "template.txt", creates nothing.
std::expected<std::shared_ptr<TileSource>, std::string> open_online_state(std::string baseUrl,
                                                                          std::filesystem::path cacheDir);

/// The version the address template of the TileJSON names, or the refusal.
std::expected<std::string, std::string> parse_tilejson(std::string_view base, std::string_view text);

/// One GET of the service: the body, nothing for 204 and 404, or a failure text.
std::expected<std::optional<std::string>, std::string> fetch_tile(TileSource& source, const std::string& address);

/// The version for this request: the known one while fresh, else the service's, else
/// a stale known one. A service that cannot be reached is not asked again for a while.
std::expected<std::string, std::string> current_tile_version(TileSource& source);

/// The failure to answer at once for a tile the cache lacks while the service is known unreachable.
std::optional<std::string> offlineFailure(TileSource& source);

/// A tile request that found the service unreachable keeps the next ones from waiting for it.
void noteTileFailure(TileSource& source, const std::string& failure);

#ifdef VERDALIN_TEST_BUILD
/// Sends requests for the tile service's host to `hostAndPort`, trusting the authority in `caFile` (empty: off).
void setOnlineTilesRouteForTests(std::string hostAndPort, std::string caFile);
/// Shortens the request time limit and the pause after a failure (zero: the real ones).
void setOnlineTilesLimitsForTests(std::chrono::milliseconds timeLimit, std::chrono::milliseconds offlinePause);
#endif

}  // namespace verdalin::online_tiles
