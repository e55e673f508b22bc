#include "map_paths.hpp"

#include <fcntl.h>
#include <stdlib.h>

#include <cerrno>

#include "os_error.hpp"

#include "pack_id.hpp"

namespace verdalin::maps {

namespace {
constexpr std::string_view kUnknownPath = "unknown path";
}

std::expected<std::filesystem::path, std::string> resources_dir(const platform::App& app) {
  if (app.folders().resources.empty()) return std::unexpected(std::string(kUnknownPath));
  return app.folders().resources / "resources";
}

std::expected<std::filesystem::path, std::string> earth_map_path(const platform::App& app) {
  auto folder = resources_dir(app);
  if (!folder) return std::unexpected(folder.error());
  return *folder / "earth.pmtiles";
}

std::expected<std::filesystem::path, std::string> maps_dir(const platform::App& app) {
  if (app.folders().appData.empty()) return std::unexpected(std::string(kUnknownPath));
  return app.folders().appData / "maps";
}

std::expected<std::filesystem::path, std::string> map_pack_path(const platform::App& app, std::string_view id) {
  if (!isPackId(id)) return std::unexpected(invalidIdText(id));
  if (id == kEarthId) return earth_map_path(app);
  auto folder = maps_dir(app);
  if (!folder) return std::unexpected(folder.error());
  return *folder / (std::string(id) + ".pmtiles");
}

std::expected<std::pair<platform::FileDescriptor, std::filesystem::path>, std::string> createPartFile(
    const std::filesystem::path& pack) {
  auto pattern = pack.string() + ".XXXXXX.part";
  platform::FileDescriptor fd(::mkostemps(pattern.data(), 5, O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(osErrorText(errno));
  return std::pair{std::move(fd), std::filesystem::path(pattern)};
}

}  // namespace verdalin::maps
