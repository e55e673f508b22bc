#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backend/db/sqlite_handles.hpp"
#include "platform/core/command_answer.hpp"

namespace verdalin::geocode {

/// The most keys one lookup takes: it bounds the statement's parameter list.
inline constexpr std::size_t kGazetteerKeyLimit = 1000;
/// The most places one key answers, the most populous first.
inline constexpr int kGazetteerPlacesPerKey = 50;

/// What the attribution line shows of the file.
struct GazetteerInfo {
  std::string edition;
  std::int64_t entries = 0;
  std::string source;
  std::string license;
};

/// One candidate place for a requested key.
struct GazetteerPlace {
  std::string key;
  std::int64_t id = 0;
  std::string name;
  std::string country;
  std::optional<std::string> admin1;
  std::optional<std::string> admin2;
  double latitude = 0;
  double longitude = 0;
  std::int64_t population = 0;
};

/// "resources/gazetteer-full.sqlite" in the resource folder when it is a regular file,
/// else "resources/gazetteer.sqlite"; an empty resource folder is "unknown path".
std::expected<std::filesystem::path, std::string> gazetteer_path(const std::filesystem::path& resourceFolder);

/// Read-only, never created, for this thread alone; closed when the handle goes.
std::expected<db::ConnectionHandle, std::string> open_gazetteer(const std::filesystem::path& file);

std::expected<GazetteerInfo, std::string> gazetteer_info(const std::filesystem::path& resourceFolder);

/// Per key the places it finds, the most populous first (an unknown population last),
/// at most 50 each; ordered by key, then rank.
std::expected<std::vector<GazetteerPlace>, std::string> gazetteer_lookup(const std::filesystem::path& resourceFolder,
                                                                         const std::vector<std::string>& keys);

/// {"edition", "entries", "source", "license"} in that order.
platform::JsonText infoJson(const GazetteerInfo& info);

/// The places as a JSON array, each with its members in the order of `GazetteerPlace`.
platform::JsonText placesJson(const std::vector<GazetteerPlace>& places);

}  // namespace verdalin::geocode
