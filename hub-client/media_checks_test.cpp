/*
 * Tests the media rules together with the helpers a media transfer relies on: the capped short
 * answer, the bandwidth limiter and the file hash. The rule tests are tables or single calls
 * placed on either side of each limit. The limiter tests measure real time, so their lower bounds
 * sit just under the computed wait and their upper bounds leave room for a busy machine. The hash
 * test writes a real temporary file and reads it back through a descriptor.
 */
#include "media_checks.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#include "bandwidth_limiter.hpp"
#include "media_client.hpp"
#include "media_hash.hpp"
#include "platform/core/file_descriptor.hpp"

namespace verdalin::hub_client {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(MediaChecks, MediaNamesArePlainNamesInsideTheFolder) {
  struct Case {
    std::string name;
    bool allowed;
  };
  // The lengths 120 and 121 stand on the two sides of the limit. The name with a zero byte is
  // built with an explicit length of 3, since a plain literal would end after "a".
  const Case cases[] = {
      {"", false},
      {std::string(120, 'a'), true},
      {std::string(121, 'a'), false},
      {".hidden", false},
      {".", false},
      {"..", false},
      {"a..b", false},
      {"a b", false},
      {"a/b", false},
      {"a\\b", false},
      {"caf\xC3\xA9.jpg", false},
      {std::string("a\0b", 3), false},
      {"Photo_01-final.v2.JPG", true},
      {"trailing.", true},
  };
  for (const auto& [name, allowed] : cases) EXPECT_EQ(media_name_allowed(name), allowed) << name;
}

TEST(MediaChecks, HubTreeIdsAreLettersDigitsAndDashes) {
  EXPECT_FALSE(hub_tree_id_allowed(""));
  // 62 letters and "-9" make 64 characters, the longest id allowed.
  EXPECT_TRUE(hub_tree_id_allowed(std::string(62, 'a') + "-9"));
  EXPECT_FALSE(hub_tree_id_allowed(std::string(65, 'a')));
  EXPECT_FALSE(hub_tree_id_allowed("tree_1"));
  EXPECT_FALSE(hub_tree_id_allowed("tree.1"));
}

TEST(MediaChecks, HashesAre64HexDigitsComparedWithoutCase) {
  EXPECT_TRUE(is_media_hash(std::string(64, 'F')));
  EXPECT_TRUE(is_media_hash(std::string(64, '0')));
  EXPECT_FALSE(is_media_hash(std::string(63, 'a')));
  EXPECT_FALSE(is_media_hash(std::string(65, 'a')));
  EXPECT_FALSE(is_media_hash(std::string(63, 'a') + "g"));
  EXPECT_TRUE(same_media_hash("ABCdef", "abcDEF"));
  EXPECT_FALSE(same_media_hash("abc", "abd"));
  const std::array<unsigned char, 3> bytes{0, 15, 255};
  // The bytes 0 and 15 show that leading zeros are kept, so each byte gives two digits.
  EXPECT_EQ(hex_lower(bytes), "000fff");
  EXPECT_EQ(hex_lower({}), "");
  EXPECT_EQ(part_file_name("a.jpg", std::string(64, 'A')), "a.jpg." + std::string(64, 'a') + ".part");
}

TEST(MediaChecks, ContentRangeMustStartAtTheAskedByte) {
  struct Case {
    std::optional<std::string> value;
    std::uint64_t offset;
    bool starts;
  };
  // 18446744073709551615 is the largest 64-bit value and must still match, while one more
  // overflows and is refused instead of wrapping round to 0. The unit is case-sensitive, and a
  // second space after it fails because it is no digit.
  const Case cases[] = {
      {"bytes 100-199/200", 100, true},
      {"bytes +100-", 100, true},
      {"bytes 100", 100, true},
      {"bytes 0-", 0, true},
      {"bytes 101-199/200", 100, false},
      {"Bytes 100-199/200", 100, false},
      {"bytes  100-199/200", 100, false},
      {std::nullopt, 100, false},
      {"bytes 18446744073709551616-", 0, false},
      {"bytes 18446744073709551615-", 18446744073709551615u, true},
      {"bytes -", 0, false},
      {"bytes +-", 0, false},
      {"bytes 1\x01-", 1, false},
      {"bytes */200", 0, false},
  };
  for (const auto& [value, offset, starts] : cases)
    EXPECT_EQ(content_range_starts_at(value, offset), starts) << value.value_or("(none)");
}

TEST(MediaChecks, ShortAnswersStopBeforeTheChunkThatWouldPassTheLimit) {
  ShortAnswer whole;
  // The chunk is larger than 65,536 bytes by itself, so it is refused whole and no part of it is
  // kept.
  EXPECT_FALSE(whole.onChunk(std::string(70000, 'x')));
  EXPECT_EQ(whole.text(std::nullopt), "");
  ShortAnswer pieces;
  EXPECT_TRUE(pieces.onChunk(std::string(40000, 'y')));
  // 40,000 and 30,000 bytes would make 70,000, past the limit, so the text stays at the first
  // chunk.
  EXPECT_FALSE(pieces.onChunk(std::string(30000, 'z')));
  EXPECT_EQ(pieces.text(std::nullopt), std::string(40000, 'y'));
  ShortAnswer secret;
  secret.onChunk("token s3cret \xC3\x28");
  // The stray byte C3 becomes the replacement character, EF BF BD in UTF-8, while the bracket
  // after it is valid and stays.
  EXPECT_EQ(secret.text("s3cret"), "token [redacted] \xEF\xBF\xBD(");
}

TEST(MediaChecks, LimitKibBecomesBytesPerSecond) {
  EXPECT_EQ(limit_from_kib(std::nullopt), 0u);
  EXPECT_EQ(limit_from_kib(0), 0u);
  EXPECT_EQ(limit_from_kib(64), 65536u);
  // The largest value that still fits: 2^54 - 1 KiB is 2^64 - 1024 bytes. One KiB more would be
  // 2^64 and wrap to 0, which means no limit, so the result stops at the maximum instead.
  EXPECT_EQ(limit_from_kib((std::uint64_t{1} << 54) - 1), ((std::uint64_t{1} << 54) - 1) * 1024);
  EXPECT_EQ(limit_from_kib(std::uint64_t{1} << 54), std::numeric_limits<std::uint64_t>::max());
}

// Uses the steady clock, so a change of the system time cannot disturb the measurement.
double secondsFor(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(BandwidthLimiter, TransfersShareOneTimeline) {
  BandwidthLimiter limiter;
  EXPECT_LT(secondsFor([&] { limiter.pace_chunk(1 << 30); }), 0.05);  // no limit: no wait
  limiter.store_limit(100'000);
  // Every chunk waits for its own slot, the first included.
  EXPECT_GE(secondsFor([&] { limiter.pace_chunk(30'000); }), 0.29);
  // Two transfers at once take turns: together they keep to the limit.
  auto both = secondsFor([&] {
    std::thread other([&] {
      for (int i = 0; i < 3; ++i) limiter.pace_chunk(10'000);
    });
    for (int i = 0; i < 3; ++i) limiter.pace_chunk(10'000);
    other.join();
  });
  // Six chunks of 10,000 bytes at 100,000 bytes per second take 0.6 s. If each thread had a
  // timeline of its own, both would finish after about 0.3 s.
  EXPECT_GE(both, 0.55);
  EXPECT_LT(both, 2.0);
  limiter.store_limit(0);
  EXPECT_LT(secondsFor([&] { limiter.pace_chunk(30'000); }), 0.05);
}

TEST(MediaHash, HashesTheWholeFileInPieces) {
  auto file = fs::temp_directory_path() / ("media-hash-" + std::to_string(::getpid()));
  // The temporary stream is closed at the end of its statement, so the content is in the file
  // before it is opened for reading.
  auto hashOf = [&](const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
    platform::FileDescriptor fd(::open(file.c_str(), O_RDONLY));
    return hash_media_file(fd.get()).value_or("failed");
  };
  EXPECT_EQ(hashOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A million "a"s cross many read pieces.
  EXPECT_EQ(hashOf(std::string(1'000'000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  fs::remove(file);
  // -1 is no valid descriptor, so the read fails and the error text comes back.
  EXPECT_EQ(hash_media_file(-1).error(), "file: the media file cannot be read");
}

}  // namespace
}  // namespace verdalin::hub_client
