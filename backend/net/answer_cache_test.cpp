#include "answer_cache.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "platform/core/json.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::net {
namespace {

constexpr std::uint64_t kWeek = 604800;
constexpr std::uint64_t kStored = 1'800'000'000;
const std::string kKey = "https://archive.test/1.1/records/search.json?name=Jan+de+Vries";

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void put(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

class AnswerCacheFiles : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  AnswerCache cache{scratch.path() / "data" / "archive-cache", kWeek};
  std::filesystem::path entry = cache_file_path(cache, kKey);
};

TEST_F(AnswerCacheFiles, EntriesAreNamedByTheDigestOfTheWholeAddressInsideTheFolder) {
  EXPECT_EQ(entry.parent_path(), cache.folder);
  EXPECT_TRUE(std::regex_match(entry.filename().string(), std::regex("[0-9a-f]{64}\\.json")));
  // sha256("abc")
  EXPECT_EQ(cache_file_path(cache, "abc").filename(),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.json");
  // Whatever the key holds (slashes, dots, a very long text) it cannot leave the folder.
  for (const std::string& key : {std::string("../../etc/passwd"), std::string("/abs/path"), std::string(100000, 'x')})
    EXPECT_EQ(cache_file_path(cache, key).parent_path(), cache.folder) << key.substr(0, 20);
}

TEST_F(AnswerCacheFiles, AStoredAnswerIsWrittenCompactWithItsTimeFirstAndReadBackUntilItIsAWeekOld) {
  cache_write(cache, kKey, "{\"records\":[\"é\"]}", kStored);
  EXPECT_EQ(contentOf(entry), R"({"fetched_at":1800000000,"body":"{\"records\":[\"é\"]}"})");
  EXPECT_EQ(cache_read(cache, kKey, kStored), "{\"records\":[\"é\"]}");
  EXPECT_EQ(cache_read(cache, kKey, kStored + kWeek - 1), "{\"records\":[\"é\"]}");
  EXPECT_EQ(cache_read(cache, kKey, kStored + kWeek), std::nullopt);
  EXPECT_EQ(cache_read(cache, kKey, kStored - 5000), "{\"records\":[\"é\"]}") << "a time from the future is new";
  EXPECT_TRUE(std::filesystem::exists(entry)) << "an old entry is left alone";
  EXPECT_EQ(cache_read(cache, kKey + "&x=1", kStored), std::nullopt) << "another address, another entry";
}

TEST_F(AnswerCacheFiles, TheEntryHoldsSearchedNamesSoOnlyTheUserMayReadIt) {
  cache_write(cache, kKey, "body", kStored);
  struct stat status {};
  ASSERT_EQ(::stat(entry.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600);
}

struct StoredCase {
  const char* name;
  std::string content;
  std::optional<std::string> read;
};

TEST_F(AnswerCacheFiles, OnlyAWellFormedEntryIsAHitAndTheNextGoodAnswerReplacesADamagedOne) {
  const std::vector<StoredCase> cases = {
      {"keys in the other order", R"({"body":"b","fetched_at":1800000000})", "b"},
      {"array form", R"(["b",1800000000])", "b"},
      {"more keys besides", R"({"fetched_at":1800000000,"body":"b","extra":1})", "b"},
      {"empty file", "", std::nullopt},
      {"cut off", R"({"fetched_at":1800000000,"body":"b)", std::nullopt},
      {"not JSON", "hello", std::nullopt},
      {"body missing", R"({"fetched_at":1800000000})", std::nullopt},
      {"time missing", R"({"body":"b"})", std::nullopt},
      {"body not text", R"({"fetched_at":1800000000,"body":5})", std::nullopt},
      {"time as text", R"({"fetched_at":"1800000000","body":"b"})", std::nullopt},
      {"negative time", R"({"fetched_at":-1,"body":"b"})", std::nullopt},
      {"fractional time", R"({"fetched_at":1.5,"body":"b"})", std::nullopt},
      {"array the other way round", R"([1800000000,"b"])", std::nullopt},
      {"array too long", R"(["b",1800000000,1])", std::nullopt},
      {"invalid UTF-8 in the body", "{\"fetched_at\":1800000000,\"body\":\"\xff\"}", std::nullopt},
  };
  std::filesystem::create_directories(cache.folder);
  for (const auto& c : cases) {
    put(entry, c.content);
    EXPECT_EQ(cache_read(cache, kKey, kStored + 10), c.read) << c.name;
    cache_write(cache, kKey, "fresh", kStored);
    EXPECT_EQ(cache_read(cache, kKey, kStored + 10), "fresh") << c.name;
  }
}

TEST_F(AnswerCacheFiles, ALinkAtTheEntryIsNeitherReadNorWrittenThrough) {
  std::filesystem::create_directories(cache.folder);
  auto elsewhere = scratch.path() / "elsewhere.json";
  put(elsewhere, R"({"fetched_at":1800000000,"body":"planted"})");
  std::filesystem::create_symlink(elsewhere, entry);
  EXPECT_EQ(cache_read(cache, kKey, kStored), std::nullopt);
  cache_write(cache, kKey, "fresh", kStored);
  EXPECT_EQ(contentOf(elsewhere), R"({"fetched_at":1800000000,"body":"planted"})");
}

TEST_F(AnswerCacheFiles, AFifoAtTheEntryNeitherBlocksNorCounts) {
  std::filesystem::create_directories(cache.folder);
  ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
  EXPECT_EQ(cache_read(cache, kKey, kStored), std::nullopt);
  cache_write(cache, kKey, "fresh", kStored);  // no reader: must not wait for one
  // With a reader waiting, nothing is written into the pipe either.
  int reader = ::open(entry.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  cache_write(cache, kKey, "fresh", kStored);
  char byte = 0;
  EXPECT_LE(::read(reader, &byte, 1), 0);
  ::close(reader);
}

TEST_F(AnswerCacheFiles, AnOversizedOrFolderEntryIsAMiss) {
  std::filesystem::create_directories(cache.folder);
  put(entry, R"({"fetched_at":1800000000,"body":"b"})");
  std::filesystem::resize_file(entry, 64 * 1024 * 1024);  // sparse: costs no disk
  EXPECT_EQ(cache_read(cache, kKey, kStored), std::nullopt);
  std::filesystem::remove(entry);
  std::filesystem::create_directory(entry);
  EXPECT_EQ(cache_read(cache, kKey, kStored), std::nullopt);
  cache_write(cache, kKey, "fresh", kStored);  // swallowed
  EXPECT_TRUE(std::filesystem::is_directory(entry));
}

TEST_F(AnswerCacheFiles, AFolderThatCannotBeMadeIsSwallowed) {
  put(scratch.path() / "data", "a file where the folder should be");
  AnswerCache blocked{scratch.path() / "data" / "archive-cache", kWeek};
  cache_write(blocked, kKey, "fresh", kStored);
  EXPECT_EQ(cache_read(blocked, kKey, kStored), std::nullopt);
}

void setWrittenAt(const std::filesystem::path& file, std::uint64_t when) {
  struct timespec times[2] = {{static_cast<time_t>(when), 0}, {static_cast<time_t>(when), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

TEST_F(AnswerCacheFiles, PruningRemovesTheEntriesOfTheMaximumAgeAndOlderAndNothingElse) {
  const std::string youngKey = kKey + "&young";
  cache_write(cache, kKey, "old", kStored);
  cache_write(cache, youngKey, "young", kStored);
  auto young = cache_file_path(cache, youngKey);
  setWrittenAt(entry, kStored - kWeek);
  setWrittenAt(young, kStored - kWeek + 1);
  auto foreign = cache.folder / "notes.json";
  put(foreign, "not an entry");
  setWrittenAt(foreign, 1);
  auto linked = cache_file_path(cache, kKey + "&link");
  std::filesystem::create_symlink(foreign, linked);
  setWrittenAt(linked, 1);

  cache_prune(cache, kStored);
  EXPECT_FALSE(std::filesystem::exists(entry)) << "as old as the maximum age";
  EXPECT_EQ(cache_read(cache, youngKey, kStored), "young") << "one second younger";
  EXPECT_TRUE(std::filesystem::exists(foreign)) << "not named as an entry";
  EXPECT_TRUE(std::filesystem::is_symlink(linked)) << "a link is never followed or removed";

  AnswerCache missing{scratch.path() / "nowhere", kWeek};
  cache_prune(missing, kStored);  // a missing folder is nothing to do
  EXPECT_FALSE(std::filesystem::exists(missing.folder));
}

TEST(UnixNow, IsTheSystemClockInWholeSeconds) {
  auto before = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  auto now = unix_now();
  EXPECT_GE(now, static_cast<std::uint64_t>(before.count()));
  EXPECT_LE(now, static_cast<std::uint64_t>(before.count()) + 2);
}

TEST(CachedAnswerJson, KeepsTheKeysInTheirOrder) {
  EXPECT_EQ(answerJson(CachedAnswer{200, "{\"a\":1}", true}).text,
            R"({"status":200,"body":"{\"a\":1}","cached":true})");
}

}  // namespace
}  // namespace verdalin::net
