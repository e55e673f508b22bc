#pragma once
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "backend/db/trees.hpp"
#include "platform/core/command_answer.hpp"

namespace verdalin::maps {

/// Whose facts the tracks are read from: the page works these lists out.
struct TrackScope {
  /// Persons whose facts are left out, for every partner of a shared fact.
  std::vector<std::string> hidden;
  /// The persons of the scope; none for the whole tree.
  std::optional<std::vector<std::string>> persons;
  /// Persons switched off.
  std::vector<std::string> excluded;
  /// How many facts without a year are listed, at most.
  std::uint64_t undatedKept = 0;
};

/// Every person's track through the places of their dated, placed life events, in one
/// compact answer of bytes: a JSON head {"types", "places" [[id, name, lat, lon]],
/// "undated" [[factId, type, personId, placeName]], "missing" [[id, name, total]], "tracks",
/// "stops", "personBytes", "factIdBytes", "uuidFactIds", "uuidPersonIds"} after its length,
/// then as 32-bit numbers the stops per track, type number, place number and year per stop,
/// where each person id and each stop's fact id ends, and last the texts of the person ids
/// and fact ids. With "uuidFactIds" every fact id is a UUID, sent as its 16 bytes without
/// ends; with "uuidPersonIds" every person id is.
/// Tracks come by first year, then by person id in byte order; the page puts equal years
/// in its own order.
std::expected<platform::Bytes, std::string> migration_tracks(db::Trees& trees, const std::string& tree,
                                                             const TrackScope& scope);

}  // namespace verdalin::maps
