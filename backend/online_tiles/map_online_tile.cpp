#include "map_online_tile.hpp"

#include <fstream>

#include "tile_cache.hpp"
#include "tile_source.hpp"

namespace verdalin::online_tiles {
namespace {

/// The process's one tile source, made at the first request; a failure leaves none.
std::expected<std::shared_ptr<TileSource>, std::string> sourceOf(const platform::App& app, maps::OnlineState& state) {
  std::lock_guard guard(state.lock);
  if (state.source) return state.source;
  if (app.folders().appData.empty()) return std::unexpected("unknown path");
  auto made = open_online_state(std::string(online_tiles_base()), app.folders().appData / "online-tiles");
  if (made) state.source = *made;
  return made;
}

std::optional<std::string> readCached(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

platform::Bytes answer(std::string tile) {
  auto withLand = add_land_layer(std::move(tile));
  return platform::Bytes(withLand.begin(), withLand.end());
}

}  // namespace

std::expected<platform::Bytes, std::string> map_online_tile(const platform::App& app, maps::OnlineState& state,
                                                            std::uint32_t z, std::uint32_t x, std::uint32_t y) {
  auto source = sourceOf(app, state);
  if (!source) return std::unexpected(source.error());
  if (!isValidTile(z, x, y)) return std::unexpected(refusedTileText(z, x, y));
  auto version = current_tile_version(**source);
  if (!version) return std::unexpected(version.error());
  auto address = online_tile_url((*source)->baseUrl, *version, z, x, y);
  if (!address) return std::unexpected(address.error());
  if (auto cached = readCached(cachedTilePath((*source)->cacheDir, *version, z, x, y))) {
    auto decoded = decode_tile(std::move(*cached));
    if (!decoded) return std::unexpected(decoded.error());
    return answer(std::move(*decoded));
  }
  if (auto offline = offlineFailure(**source)) return std::unexpected(*offline);
  auto fetched = fetch_tile(**source, *address);
  if (!fetched) {
    noteTileFailure(**source, fetched.error());
    return std::unexpected(fetched.error());
  }
  if (!*fetched) return platform::Bytes();
  auto decoded = decode_tile(std::move(**fetched));
  if (!decoded) return std::unexpected(decoded.error());
  store_tile(**source, *version, z, x, y, *decoded);
  return answer(std::move(*decoded));
}

}  // namespace verdalin::online_tiles
