#include <gtest/gtest.h>

#include "map_resources.hpp"
#include "map_test_support.hpp"

namespace verdalin::maps {
namespace {

using app::errorOf;
using platform::Json;

using MapResources = MapCommandTest;

TEST_F(MapResources, AnswerTheFilesAsTheyAreOnEveryCall) {
  writeFile(program.resources() / "earth.jpg", "");
  writeFile(program.resources() / "basemap.geojson", "");
  EXPECT_EQ(std::get<platform::Bytes>(test.call("earth_read")), platform::Bytes());
  EXPECT_EQ(std::get<Json>(test.call("basemap_read")), "");
  writeFile(program.resources() / "earth.jpg", "\xff\xd8jpeg");
  writeFile(program.resources() / "basemap.geojson", "{not json");
  EXPECT_EQ(std::get<platform::Bytes>(test.call("earth_read")), (platform::Bytes{0xff, 0xd8, 'j', 'p', 'e', 'g'}));
  EXPECT_EQ(std::get<Json>(test.call("basemap_read")), "{not json");
}

TEST_F(MapResources, ReadFailuresAnswerTheSystemsWords) {
  EXPECT_EQ(errorOf(test.call("earth_read")), "No such file or directory (os error 2)");
  EXPECT_EQ(errorOf(test.call("basemap_read")), "No such file or directory (os error 2)");
  writeFile(program.resources() / "basemap.geojson", "caf\xe9");
  EXPECT_EQ(errorOf(test.call("basemap_read")), "stream did not contain valid UTF-8");
}

TEST(ResourceFileCap, RefusesAFileOverTheCapBeforeReadingIt) {
  ProgramFolder folder;
  auto file = folder.resources() / "basemap.geojson";
  writeFile(file, std::string(10, 'x'));
  EXPECT_EQ(read_capped_file(file, 10).value(), std::string(10, 'x'));
  EXPECT_EQ(read_capped_file(file, 9).error(), "too_large: basemap.geojson is larger than 9 bytes");
}

}  // namespace
}  // namespace verdalin::maps
