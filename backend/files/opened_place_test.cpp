// The file commands work on what they actually opened: no FIFO or device holds a
// worker, and a link swapped between the check and the open leads nowhere refused.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "backend/db/backups.hpp"
#include "backend/db/tree_registry.hpp"
#include "file_commands.hpp"
#include "file_test_support.hpp"
#include "import_packages.hpp"
#include "media_files.hpp"
#include "platform/core/scratch_folder.hpp"
#include "platform/core/user_path.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;
using testing::contentOf;
using testing::readFileText;

// Turns results with different value types into plain text, so calls to unrelated commands can be
// compared in one table. It reads no value, so it also works for void results.
template <class T>
std::string outcome(const std::expected<T, std::string>& result) {
  return result ? "<success>" : result.error();
}

/// Runs the call; should it wait on the FIFO, opens the other end so the test ends
/// with a failure instead of hanging.
std::string outcomeWithoutWaiting(const std::function<std::string()>& call, const fs::path& fifo) {
  // The async policy forces a separate thread; a deferred task would not start until get() and the
  // timed wait could not watch it.
  auto answer = std::async(std::launch::async, call);
  if (answer.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return answer.get();
  // Repeats until the call has ended, since it may open the FIFO more than once. Returning earlier
  // would not help: the future's destructor waits for the task.
  for (int attempt = 0; answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready; ++attempt) {
    // A non-blocking open for reading succeeds at once and releases a call that waits to write.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // A non-blocking open for writing fails while the FIFO has no reader, so the reader above is
    // opened first. It releases a call that waits to read.
    int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (reader >= 0) ::close(reader);
    if (writer >= 0) {
      (void)!::write(writer, "unblock", 7);
      ::close(writer);
    }
  }
  // Given even though the call has finished by now, so that waiting never matches an expected
  // answer.
  return "<waited on the FIFO>";
}

// Every test starts with an existing media folder, one FIFO and one ordinary file. The paths are
// built from the scratch folder, so it has to be declared first.
class OpenedPlaceTest : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  std::string tree = scratch / "t.verdalin";
  std::string fifo = scratch / "pipe.ged";

  void SetUp() override {
    fs::create_directories(fs::path(tree) / "media");
    // A fatal failure here skips the test body, which would mean nothing without a real FIFO.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(scratch / "plain.txt") << "plain";
  }
};

TEST_F(OpenedPlaceTest, AFifoIsRefusedAtOnceByEveryCommandThatOpensAFile) {
  const std::string notRegular = "io error: not a regular file: " + fifo;
  // The FIFO appears as a source in some calls and as a destination in others; each must give the
  // same text naming the FIFO.
  const std::pair<const char*, std::function<std::string()>> calls[] = {
      {"read_file", [&] { return outcome(read_file(fifo)); }},
      {"write_file", [&] { return outcome(write_file(fifo, "AAAA")); }},
      {"write_files", [&] { return outcome(write_files({{fifo, "AAAA"}})); }},
      {"copy_file from", [&] { return outcome(copy_file(fifo, scratch / "copy.txt")); }},
      {"copy_file to", [&] { return outcome(copy_file(scratch / "plain.txt", fifo)); }},
      {"import_media", [&] { return outcome(import_media(tree, fifo)); }},
      {"relink_media", [&] { return outcome(relink_media(tree, "x.ged", fifo)); }},
      {"unpack_import", [&] { return outcome(unpack_import(scratch / "imports", fifo)); }},
  };
  for (const auto& [name, call] : calls) EXPECT_EQ(outcomeWithoutWaiting(call, fifo), notRegular) << name;
  // The refused source must be noticed before the destination is created.
  EXPECT_FALSE(fs::exists(scratch / "copy.txt"));
}

TEST_F(OpenedPlaceTest, TreeDatabasesAndBackupsAreOpenedOnlyAsRegularFiles) {
  db::Trees trees;
  auto app = testing::appIn(scratch.path());
  auto id = db::create_tree(*app, trees, tree);
  ASSERT_TRUE(id) << id.error();
  const std::string notRegular = "io error: not a regular file: " + fifo;
  EXPECT_EQ(outcomeWithoutWaiting([&] { return outcome(db::backup_tree(trees, *id, fifo)); }, fifo), notRegular);
  // This tree folder exists but its database is a FIFO, and opening it answers the same as a
  // folder without a tree.
  fs::create_directories(scratch.path() / "fifo.verdalin");
  ASSERT_EQ(::mkfifo((scratch.path() / "fifo.verdalin/tree.sqlite").c_str(), 0600), 0);
  auto fifoTree = scratch / "fifo.verdalin";
  EXPECT_EQ(outcomeWithoutWaiting([&] { return outcome(db::open_tree(*app, trees, fifoTree)); }, fifo),
            "no tree found at " + fifoTree);
  // A backup made through the checked descriptor is a whole database under its real name.
  ASSERT_EQ(outcome(db::backup_tree(trees, *id, scratch / "backups/copy.sqlite")), "<success>");
  auto copy = db::open_tree(*app, trees, scratch / "backups/copy.sqlite");
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_TRUE(db::is_tree_open(trees, scratch.path() / "backups/copy.sqlite"));
}

// A folder gets the system's own message, unlike the FIFO, whose refusal is worded by the program
// and names the path.
TEST_F(OpenedPlaceTest, AFolderWhereAFileIsMeantAnswersTheSystemsText) {
  EXPECT_EQ(outcome(read_file(tree)), "io error: Is a directory");
  EXPECT_EQ(outcome(import_media(tree, tree)), "io error: Is a directory");
  EXPECT_EQ(outcome(unpack_import(scratch / "imports", tree)), "io error: Is a directory");
  EXPECT_EQ(outcome(copy_file(scratch / "plain.txt", tree)), "io error: Is a directory");
}

TEST_F(OpenedPlaceTest, WritesFollowALinkAtTheNameOneCheckedStepAtATime) {
  fs::create_directories(scratch / "home/.ssh");
  fs::create_symlink(scratch / "plain.txt", scratch / "to-plain.txt");
  // The target of this link does not exist, so a write that simply followed it would create the
  // file.
  fs::create_symlink(scratch / "home/.ssh/authorized_keys", scratch / "to-keys");
  // The content is passed as Base64; "bmV3" decodes to "new".
  ASSERT_EQ(outcome(write_file(scratch / "to-plain.txt", "bmV3")), "<success>");
  EXPECT_EQ(readFileText(scratch / "plain.txt").value(), "new");
  // The link must survive: the write goes to its target and does not replace the link with a file.
  EXPECT_TRUE(fs::is_symlink(scratch / "to-plain.txt"));
  // The first check resolves the dangling link too; this is the second line of defence.
  EXPECT_EQ(outcome(write_file(scratch / "to-keys", "bmV3")), "not an allowed path: " + scratch / "to-keys");
  EXPECT_FALSE(fs::exists(scratch / "home/.ssh/authorized_keys"));
}

/// A link that a second thread keeps pointing at a harmless folder and at a
/// refused one, swapped in one step as an attacker would.
class SwappedLink {
 public:
  // The link points at the harmless folder before the thread starts, so users find it from the
  // first call. The ".a" and ".b" links stay in place as patterns to copy from.
  SwappedLink(const fs::path& link, const fs::path& harmless, const fs::path& refused) : link_(link) {
    fs::create_directory_symlink(harmless, link_);
    fs::create_directory_symlink(harmless, link_.string() + ".a");
    fs::create_directory_symlink(refused, link_.string() + ".b");
    swapper_ = std::thread([this] {
      std::string a = link_.string() + ".a", b = link_.string() + ".b";
      while (!stop_) {
        // rename(2) replaces the link in one step, so the name always exists.
        fs::copy_symlink(a, link_.string() + ".next");
        fs::rename(link_.string() + ".next", link_);
        // The two names trade places after each rename, so the next pass installs the other
        // target.
        std::swap(a, b);
        ++swaps_;
      }
    });
  }
  // The flag must be set before the join, or the loop would never end. Joining is required too, as
  // destroying a running std::thread terminates the program.
  ~SwappedLink() {
    stop_ = true;
    swapper_.join();
  }
  // May be read while the thread still swaps, because the counter is atomic.
  int swaps() const { return swaps_; }

 private:
  fs::path link_;
  std::atomic<bool> stop_{false};
  std::atomic<int> swaps_{0};
  std::thread swapper_;
};

TEST_F(OpenedPlaceTest, ALinkSwappedDuringCallsNeverReachesARefusedPlace) {
  auto safe = scratch.path() / "safe";
  auto keys = scratch.path() / "home/.ssh";
  fs::create_directories(safe);
  fs::create_directories(keys);
  // Both folders hold a file of the same name with different content, so what was read tells which
  // folder was reached.
  std::ofstream(safe / "id_key") << "harmless";
  std::ofstream(keys / "id_key") << "SECRET";
  // Exists only in the refused folder, so a write through the link that got there would change its
  // content.
  std::ofstream(keys / "known") << "SECRET";
  const std::string secret = "SECRET", harmless = "harmless";
  auto link = scratch.path() / "link";
  int secretsRead = 0, secretsCopied = 0, harmlessRead = 0;
  {
    // The inner block ends the swapping before the folders are examined below.
    SwappedLink swapping(link, safe, keys);
    for (int call = 0; call < 2000; ++call) {
      auto read = readFileText((link / "id_key").string());
      // A call may fail or reach the harmless file, depending on where the link points at that
      // moment; only the secret text counts against it.
      secretsRead += read && *read == secret;
      harmlessRead += read && *read == harmless;
      (void)write_file((link / ("written-" + std::to_string(call))).string(), "AAAA");
      (void)write_file((link / "known").string(), "AAAA");
      // The copy is read back by its direct path, not through the link, and only when the call
      // reported success.
      if (copy_file((link / "id_key").string(), (safe / "copy").string()))
        secretsCopied += readFileText((safe / "copy").string()).value_or("") == secret;
      (void)import_media(tree, (link / "id_key").string());
      (void)relink_media(tree, "relinked.txt", (link / "id_key").string());
      (void)import_media_bytes(link.string(), "x.txt", "AAAA");
    }
    // Has to stand inside the block, while the object still exists. With few swaps, hardly any
    // call would meet a change of target.
    EXPECT_GT(swapping.swaps(), 100) << "the link hardly moved; the test shows nothing";
  }
  EXPECT_EQ(secretsRead, 0);
  EXPECT_EQ(secretsCopied, 0);
  EXPECT_GT(harmlessRead, 0) << "calls through the link in its harmless place still work";
  std::vector<std::string> inRefused;
  // The walk is recursive so that a media folder created by import_media_bytes would be listed
  // too.
  for (const auto& entry : fs::recursive_directory_iterator(keys)) inRefused.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted before the comparison.
  std::sort(inRefused.begin(), inRefused.end());
  EXPECT_EQ(inRefused, (std::vector<std::string>{"id_key", "known"}));
  EXPECT_EQ(contentOf(keys / "known"), "SECRET");
  // Looks at what import_media and relink_media stored, since their answers are ignored in the
  // loop.
  for (const auto& entry : fs::directory_iterator(fs::path(tree) / "media"))
    EXPECT_NE(contentOf(entry.path()), "SECRET") << entry.path();
}

TEST_F(OpenedPlaceTest, ALinkSwappedDuringWritesPlantsNothingInAHiddenFolder) {
  platform::setWritePlaces({scratch.path(), {}});
  auto safe = scratch.path() / "safe";
  auto applications = scratch.path() / ".local/share/applications";
  fs::create_directories(safe);
  fs::create_directories(applications);
  auto link = scratch.path() / "link";
  int written = 0;
  {
    SwappedLink swapping(link, safe, applications);
    for (int call = 0; call < 2000; ++call) {
      // A new name for each call, so each write has to create a file and one misplaced write is
      // enough to show.
      auto name = "x-" + std::to_string(call) + ".desktop";
      written += write_file((link / name).string(), "AAAA").has_value();
      (void)copy_file(scratch / "plain.txt", (link / "copy.desktop").string());
      (void)import_media_bytes(link.string(), "x.desktop", "AAAA");
    }
    EXPECT_GT(swapping.swaps(), 100) << "the link hardly moved; the test shows nothing";
  }
  // Without this, refusing every call would pass the test as well.
  EXPECT_GT(written, 0) << "writes through the link in its harmless place still work";
  std::vector<std::string> planted;
  for (const auto& entry : fs::recursive_directory_iterator(applications)) planted.push_back(entry.path().filename());
  // The folder started empty, so any entry at all came from a call that went through the swapped
  // link.
  EXPECT_EQ(planted, std::vector<std::string>{});
}

}  // namespace
}  // namespace verdalin::files
