#include "map_catalogue.hpp"

#include <array>

namespace verdalin::maps {
namespace {

constexpr auto kCatalogue = std::to_array<CataloguePack>({
#include "generated/map_catalogue.inc"
#ifdef VERDALIN_TEST_BUILD
#include "generated/map_test_catalogue.inc"
#endif
});

}  // namespace

std::optional<CataloguePack> findCataloguePack(std::string_view file) {
  for (const auto& pack : kCatalogue)
    if (pack.file == file) return pack;
  return std::nullopt;
}

}  // namespace verdalin::maps
