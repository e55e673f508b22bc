// Reading one 1 MiB range of a map pack as map_read does (open, read, close), at spread
// offsets of a 256 MiB file, so the reads come from the page cache as they do while the
// map is panned. The median of 50 reads. Prints "map-read-1mib: N ms".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/maps/map_pack_files.hpp"

int main() {
  constexpr std::uint64_t kFileBytes = 256ull * 1024 * 1024;
  constexpr std::uint64_t kRange = 1024 * 1024;
  constexpr int kReads = 50;
  char pattern[] = "/tmp/verdalin-map-read-XXXXXX";
  std::filesystem::path folder = ::mkdtemp(pattern);
  auto file = folder / "bench.pmtiles";
  {
    std::ofstream out(file, std::ios::binary);
    std::string block(kRange, 'm');
    for (std::uint64_t written = 0; written < kFileBytes; written += kRange) out << block;
  }
  std::vector<double> times;
  for (int i = 0; i < kReads; ++i) {
    auto offset = (static_cast<std::uint64_t>(i) * 7919 * kRange + 12345) % (kFileBytes - kRange);
    auto started = std::chrono::steady_clock::now();
    auto bytes = verdalin::maps::read_map_range(file, offset, kRange);
    auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!bytes || bytes->size() != kRange) {
      std::fprintf(stderr, "map-read: the read failed\n");
      return 1;
    }
    times.push_back(took);
  }
  std::filesystem::remove_all(folder);
  std::ranges::sort(times);
  std::printf("map-read-1mib: %.2f ms\n", times[times.size() / 2]);
}
