#include "tile_cache.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tile_test_support.hpp"

namespace verdalin::online_tiles {
namespace {

TEST(TileAddress, TakesZoomZeroToFourteenWithTheTileInside) {
  struct Case {
    std::uint32_t z, x, y;
    bool valid;
  };
  const Case cases[] = {{0, 0, 0, true},      {0, 1, 0, false},       {0, 0, 1, false},     {14, 16383, 16383, true},
                        {14, 16384, 0, false}, {14, 0, 16384, false}, {15, 0, 0, false},    {4294967295u, 0, 0, false}};
  for (const auto& c : cases) {
    auto address = online_tile_url("https://t.example", "v1", c.z, c.x, c.y);
    auto tile = std::to_string(c.z) + "/" + std::to_string(c.x) + "/" + std::to_string(c.y);
    EXPECT_EQ(address ? *address : address.error(),
              c.valid ? "https://t.example/planet/v1/" + tile + ".pbf" : "host_refused: tile " + tile);
  }
  EXPECT_EQ(online_tile_url("https://t.example", "v/1", 0, 0, 0).error(), "host_refused: tile 0/0/0");
}

TEST(DecodeTile, UnpacksGzipUpToFourMebibytes) {
  const std::string atCap(kMaxTileBytes, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    std::string result;
  };
  const Case cases[] = {
      {"plain", "\x1a\x02xy", "\x1a\x02xy"},
      {"one byte", "\x1f", "\x1f"},
      {"empty", "", ""},
      {"gzip", gzipped("tile bytes"), "tile bytes"},
      {"gzip at the cap", gzipped(atCap), atCap},
      {"gzip one byte over", gzipped(atCap + "a"), "tile: too large"},
      {"damaged gzip", std::string("\x1f\x8b\x08\x00garbage", 11), ""},
      {"cut gzip", gzipped("tile bytes").substr(0, 12), ""},
  };
  for (const auto& c : cases) {
    auto decoded = decode_tile(c.bytes);
    if (c.result.empty() && !c.bytes.empty() && c.bytes.starts_with("\x1f\x8b")) {
      ASSERT_FALSE(decoded) << c.name;
      EXPECT_TRUE(decoded.error().starts_with("tile: ")) << c.name << ": " << decoded.error();
    } else {
      EXPECT_EQ(decoded ? *decoded : decoded.error(), c.result) << c.name;
    }
  }
}

TEST(LandLayer, IsAppendedToEveryTileButAnEmptyOne) {
  EXPECT_EQ(add_land_layer(""), "");
  auto tile = add_land_layer("abc");
  ASSERT_EQ(tile.size(), 3u + 33u);
  EXPECT_EQ(tile.substr(0, 3), "abc");
  EXPECT_EQ(tile.substr(3, 8), std::string("\x1a\x1f\x0a\x04land", 8));
  EXPECT_EQ(tile.substr(tile.size() - 5), std::string("\x28\x80\x20\x78\x02", 5));
}

class PruneTileCache : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/verdalin-tiles-XXXXXX";
    folder = ::mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  /// A file of `bytes` bytes written `age` seconds ago.
  void tile(const std::string& name, std::size_t bytes, int age) {
    auto path = folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << std::string(bytes, 't');
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
  }
  bool has(const std::string& name) { return std::filesystem::exists(folder / name); }

  std::filesystem::path folder;
};

TEST_F(PruneTileCache, LeavesACacheAtItsLimitAlone) {
  tile("v1/3/1_1.pbf", 600, 30);
  tile("v1/3/1_2.pbf", 400, 20);
  prune_tile_cache(folder, 1000);
  EXPECT_TRUE(has("v1/3/1_1.pbf"));
  EXPECT_TRUE(has("v1/3/1_2.pbf"));
}

TEST_F(PruneTileCache, DeletesTheOldestTilesOfEveryVersionUntilEightyPercentAndKeepsOtherFiles) {
  tile("old/3/1_1.pbf", 300, 50);
  tile("v1/3/1_1.pbf", 300, 40);
  tile("v1/4/1_1.pbf", 300, 30);
  tile("v1/4/2_1.pbf", 300, 20);
  tile("v1/4/2_2.5.part", 5000, 60);
  tile("template.txt", 5000, 60);
  prune_tile_cache(folder, 1000);  // 1200 bytes of tiles; down to 800
  EXPECT_FALSE(has("old/3/1_1.pbf"));
  EXPECT_FALSE(has("v1/3/1_1.pbf"));
  EXPECT_TRUE(has("v1/4/1_1.pbf"));
  EXPECT_TRUE(has("v1/4/2_1.pbf"));
  EXPECT_TRUE(has("v1/4/2_2.5.part"));
  EXPECT_TRUE(has("template.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "old/3"));
}

TEST_F(PruneTileCache, DoesNotFollowALinkToAFolder) {
  char pattern[] = "/tmp/verdalin-elsewhere-XXXXXX";
  std::filesystem::path elsewhere = ::mkdtemp(pattern);
  std::ofstream(elsewhere / "keep.pbf") << std::string(5000, 'k');
  std::filesystem::create_directory_symlink(elsewhere, folder / "linked");
  tile("v1/3/1_1.pbf", 10, 10);
  prune_tile_cache(folder, 5);
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "keep.pbf"));
  EXPECT_FALSE(has("v1/3/1_1.pbf"));
  std::filesystem::remove_all(elsewhere);
}

}  // namespace
}  // namespace verdalin::online_tiles
