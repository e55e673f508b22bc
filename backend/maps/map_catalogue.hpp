#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace verdalin::maps {

/// A pack the map service publishes, as the build compiled it in: its file on the
/// service, its exact size and its SHA-256 digest (64 lower-case hexadecimal digits).
struct CataloguePack {
  std::string_view file;
  std::uint64_t bytes;
  std::string_view sha256;
};

/// The pack of a file name on the map service, or nothing.
std::optional<CataloguePack> findCataloguePack(std::string_view file);

}  // namespace verdalin::maps
