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

/// Width and height from the first start-of-frame segment of a JPEG file.
std::pair<int, int> jpegSize(const std::string& jpeg) {
  for (std::size_t at = 2; at + 9 < jpeg.size();) {
    auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    auto length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
    if (marker >= 0xC0 && marker <= 0xC2) {
      auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[at + i]); };
      return {(byte(7) << 8) | byte(8), (byte(5) << 8) | byte(6)};
    }
    at += 2 + static_cast<std::size_t>(length);
  }
  return {0, 0};
}

TEST(BuiltResources, TheEarthPictureIsAJpegTwiceAsWideAsHigh) {
  auto jpeg = readFile(std::filesystem::path(VERDALIN_BUILT_RESOURCES) / "earth.jpg");
  ASSERT_TRUE(jpeg.starts_with("\xff\xd8"));
  auto [width, height] = jpegSize(jpeg);
  EXPECT_GT(height, 0);
  EXPECT_EQ(width, 2 * height);
}

}  // namespace
}  // namespace verdalin::maps
