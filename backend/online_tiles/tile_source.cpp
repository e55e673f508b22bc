#include "tile_source.hpp"

#include <charconv>
#include <fstream>

#include "backend/net/curl_transfer.hpp"
#include "backend/net/outside_get.hpp"
#include "backend/net/test_route.hpp"
#include "backend/net/web_address.hpp"
#include "backend/net/unicode_text.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/json.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::online_tiles {

using platform::ErrorKind;
using platform::errorText;

namespace {

/// A whole request, connection and answer together, ends within this.
net::ShortenableLimit timeLimit{std::chrono::seconds(15)};
/// How long an unreachable service is left alone before it is asked again.
net::ShortenableLimit offlinePause{std::chrono::seconds(30)};
constexpr std::string_view kTemplateFile = "template.txt";
constexpr std::string_view kTilesSuffix = "/{z}/{x}/{y}.pbf";

#ifdef VERDALIN_TEST_BUILD
net::TestRoute tilesRoute;
#endif

std::uint64_t unixNow() {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return seconds.count() > 0 ? static_cast<std::uint64_t>(seconds.count()) : 0;
}

std::optional<std::uint64_t> readUnsigned(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool isOfflineText(std::string_view text) { return text.starts_with("offline:"); }

/// Remembers that the service cannot be reached, so the next requests do not wait for it.
void noteOffline(TileSource& source, const std::string& failure) {
  std::lock_guard guard(source.versionLock);
  source.offlineUntil = std::chrono::steady_clock::now() + offlinePause.get();
  source.offlineText = failure;
}

std::expected<std::string, std::string> refresh(TileSource& source, const std::optional<std::string>& seen) {
  auto answer = fetch_tile(source, source.baseUrl + "/planet");
  if (!answer) return std::unexpected(answer.error());
  if (!*answer) return std::unexpected(errorText(ErrorKind::TileJson, "not found"));
  auto version = parse_tilejson(source.baseUrl, platform::withReplacementCharacters(**answer));
  if (!version) return version;
  auto now = unixNow();
  std::error_code ignored;
  if (seen && *seen != *version) std::filesystem::remove_all(source.cacheDir / *seen, ignored);
  std::filesystem::create_directories(source.cacheDir, ignored);
  std::ofstream(source.cacheDir / kTemplateFile, std::ios::binary | std::ios::trunc) << *version << ' ' << now;
  std::lock_guard guard(source.versionLock);
  source.current = {*version, now};
  source.offlineUntil.reset();
  return version;
}

}  // namespace

std::string_view online_tiles_base() { return VERDALIN_ONLINE_TILES_BASE; }

bool isTileVersion(std::string_view version) {
  if (version.empty() || version.size() > 40) return false;
  for (char c : version)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

TileVersion parseTemplateText(std::string_view text) {
  if (!platform::isValidUtf8(text)) return {};
  text = net::trimWhiteSpace(text);
  auto space = text.find(' ');
  if (space == std::string_view::npos || !isTileVersion(text.substr(0, space))) return {};
  return {std::string(text.substr(0, space)), readUnsigned(text.substr(space + 1)).value_or(0)};
}

bool isFresh(const TileVersion& known, std::uint64_t now) {
  if (!known.version) return false;
  auto age = now > known.readAt ? now - known.readAt : 0;
  return age < kFreshSeconds;
}

std::expected<std::shared_ptr<TileSource>, std::string> open_online_state(std::string baseUrl,
                                                                          std::filesystem::path cacheDir) {
  auto source = std::make_shared<TileSource>();
  source->baseUrl = std::move(baseUrl);
  source->cacheDir = std::move(cacheDir);
  std::ifstream in(source->cacheDir / kTemplateFile, std::ios::binary);
  if (in) source->current = parseTemplateText(std::string(std::istreambuf_iterator<char>(in), {}));
  return source;
}

std::expected<std::string, std::string> parse_tilejson(std::string_view base, std::string_view text) {
  platform::Json json;
  try {
    json = platform::Json::parse(text);
  } catch (const platform::Json::parse_error& error) {
    return std::unexpected(errorText(ErrorKind::TileJson, error.what()));
  }
  auto tiles = json.is_object() ? json.find("tiles") : json.end();
  if (!json.is_object() || tiles == json.end() || !tiles->is_array() || tiles->empty() || !(*tiles)[0].is_string())
    return std::unexpected(errorText(ErrorKind::TileJson, "no tiles address"));
  auto address = (*tiles)[0].get<std::string>();
  auto prefix = std::string(base) + "/planet/";
  if (!address.starts_with(prefix) || address.size() - prefix.size() < kTilesSuffix.size() || !address.ends_with(kTilesSuffix))
    return std::unexpected(errorText(ErrorKind::HostRefused, "unexpected tiles address"));
  auto version = address.substr(prefix.size(), address.size() - prefix.size() - kTilesSuffix.size());
  if (!isTileVersion(version)) return std::unexpected(errorText(ErrorKind::HostRefused, "unexpected tiles version"));
  return version;
}

std::expected<std::optional<std::string>, std::string> fetch_tile(TileSource&, const std::string& address) {
  net::Easy easy(curl_easy_init());
  if (!easy) return std::unexpected(errorText(ErrorKind::Offline, "no connection"));
  auto* handle = easy.get();
  net::setOutsideGet(handle, address, timeLimit);
  curl_easy_setopt(handle, CURLOPT_PROXY, "");  // a proxy from the environment is not ours to use
#ifdef VERDALIN_TEST_BUILD
  auto testRoute = tilesRoute.apply(handle, net::WebAddress::parse(online_tiles_base())->host());
#endif
  auto answer = net::performCollecting(handle, kMaxTileBytes);
  if (!answer) {
    using Kind = net::TransferFailure::Kind;
    const auto& failure = answer.error();
    if (failure.kind == Kind::OverCap) return std::unexpected(errorText(ErrorKind::OnlineMap, "tile too large"));
    if (failure.answered) return std::unexpected(errorText(ErrorKind::Offline, "interrupted"));
    return std::unexpected(errorText(ErrorKind::Offline, failure.kind == Kind::TimedOut ? "timeout" : "no connection"));
  }
  if (answer->status == 204 || answer->status == 404) return std::nullopt;
  if (answer->status < 200 || answer->status > 299)
    return std::unexpected(errorText(ErrorKind::OnlineMap, "status " + std::to_string(answer->status)));
  return std::move(answer->body);
}

std::expected<std::string, std::string> current_tile_version(TileSource& source) {
  TileVersion known;
  std::optional<std::chrono::steady_clock::time_point> offlineUntil;
  std::string offlineText;
  {
    std::lock_guard guard(source.versionLock);
    known = source.current;
    offlineUntil = source.offlineUntil;
    offlineText = source.offlineText;
  }
  if (isFresh(known, unixNow())) return *known.version;
  if (offlineUntil && std::chrono::steady_clock::now() < *offlineUntil) {
    if (known.version) return *known.version;
    return std::unexpected(offlineText);
  }
  auto refreshed = refresh(source, known.version);
  if (refreshed) return refreshed;
  if (isOfflineText(refreshed.error())) noteOffline(source, refreshed.error());
  if (known.version) return *known.version;
  return refreshed;
}

std::optional<std::string> offlineFailure(TileSource& source) {
  std::lock_guard guard(source.versionLock);
  if (source.offlineUntil && std::chrono::steady_clock::now() < *source.offlineUntil) return source.offlineText;
  return std::nullopt;
}

void noteTileFailure(TileSource& source, const std::string& failure) {
  if (isOfflineText(failure)) noteOffline(source, failure);
}

#ifdef VERDALIN_TEST_BUILD
void setOnlineTilesRouteForTests(std::string hostAndPort, std::string caFile) {
  tilesRoute.set(std::move(hostAndPort), std::move(caFile));
}

void setOnlineTilesLimitsForTests(std::chrono::milliseconds limit, std::chrono::milliseconds pause) {
  timeLimit.shortenForTests(limit);
  offlinePause.shortenForTests(pause);
}
#endif

}  // namespace verdalin::online_tiles
