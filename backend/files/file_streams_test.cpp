/*
 * Drives file streams through opening, writing parts, closing and discarding, and checks what the
 * target and its folder hold at each stage. Folder listings show whether a temporary is there or
 * gone, and the old content shows that an unfinished stream has not touched the file. Ids must
 * stop working after a close or discard, and they never work for another window.
 */
#include "file_streams.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "file_test_support.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;

using testing::contentOf;

platform::Bytes bytesOf(std::string_view text) { return platform::Bytes(text.begin(), text.end()); }

class FileStreamsTest : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  // Declared after `scratch`, so it is destroyed first and streams a test leaves open let go of
  // their writers before the scratch folder goes.
  FileStreams streams;

  // Returns a set because the order of a directory listing is not fixed. Any temporary left beside
  // a file shows up here as an extra name.
  std::set<std::string> namesIn(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
};

// "0 HEAD" is 6 bytes, so the next part belongs at offset 6, and closing answers 6 + 2 = 8. The
// last write uses the right offset and no bytes, so only the closed stream can be the reason for
// its refusal.
TEST_F(FileStreamsTest, PartsReachTheFileOnlyWhenTheStreamCloses) {
  std::string file = scratch / "out.ged";
  std::ofstream(file) << "old";
  auto stream = open_file_stream(streams, file, "main");
  ASSERT_TRUE(stream) << stream.error();
  ASSERT_TRUE(write_file_stream(streams, *stream, 0, bytesOf("0 HEAD"), "main"));
  ASSERT_TRUE(write_file_stream(streams, *stream, 6, bytesOf("\r\n"), "main"));
  EXPECT_EQ(contentOf(file), "old");
  EXPECT_EQ(close_file_stream(streams, *stream, "main").value(), 8u);
  EXPECT_EQ(contentOf(file), "0 HEAD\r\n");
  EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"out.ged"});
  EXPECT_EQ(write_file_stream(streams, *stream, 8, {}, "main").error(), "file stream: unknown stream " + *stream);
}

// A new file gets 0666 without the umask's bits: 0666 & ~027 = 0640. An existing file keeps its
// own 0664 when it is replaced.
TEST_F(FileStreamsTest, AFileGetsThePermissionsOfAFileSavedAsUsual) {
  auto written = [&](const std::string& file) {
    auto stream = open_file_stream(streams, file, "main");
    EXPECT_TRUE(stream && close_file_stream(streams, *stream, "main"));
    return fs::status(file).permissions();
  };
  // The umask belongs to the whole process, so it is put back for the tests that follow.
  mode_t before = ::umask(027);
  EXPECT_EQ(written(scratch / "new.ged"), fs::perms(0640));
  ::umask(before);
  std::ofstream(scratch / "shared.ged") << "old";
  fs::permissions(scratch / "shared.ged", fs::perms(0664));
  EXPECT_EQ(written(scratch / "shared.ged"), fs::perms(0664));
}

// The content must land in the link's target while the link itself stays a link. Listing "exports"
// shows that no temporary remains beside the target.
TEST_F(FileStreamsTest, ALinkAtTheNameLeadsTheFileToItsTarget) {
  fs::create_directories(scratch.path() / "exports");
  std::ofstream(scratch / "exports/tree.ged") << "old";
  fs::create_symlink(scratch.path() / "exports" / "tree.ged", scratch.path() / "tree.ged");
  auto stream = open_file_stream(streams, scratch / "tree.ged", "main");
  ASSERT_TRUE(write_file_stream(streams, *stream, 0, bytesOf("abc"), "main"));
  ASSERT_TRUE(close_file_stream(streams, *stream, "main"));
  EXPECT_TRUE(fs::is_symlink(scratch.path() / "tree.ged"));
  EXPECT_EQ(contentOf(scratch / "exports/tree.ged"), "abc");
  EXPECT_EQ(namesIn(scratch.path() / "exports"), std::set<std::string>{"tree.ged"});
  // A link that leads where no path may go is refused, naming the path as given.
  fs::create_symlink("/etc/hosts", scratch.path() / "hosts.ged");
  EXPECT_EQ(open_file_stream(streams, scratch / "hosts.ged", "main").error(),
            "not an allowed path: " + scratch / "hosts.ged");
}

// After "abc" the file ends at 3. Offset 0 would repeat a part and 6 would leave a hole; both are
// refused without dropping the stream, so the part at 3 still fits.
TEST_F(FileStreamsTest, APartOutOfPlaceIsRefusedAndTheStreamGoesOn) {
  auto stream = open_file_stream(streams, scratch / "made/in/out.ged", "main");
  ASSERT_TRUE(stream) << stream.error();
  ASSERT_TRUE(write_file_stream(streams, *stream, 0, bytesOf("abc"), "main"));
  EXPECT_EQ(write_file_stream(streams, *stream, 0, bytesOf("abc"), "main").error(),
            "file stream: a part at 0 where the file ends at 3");
  EXPECT_EQ(write_file_stream(streams, *stream, 6, bytesOf("abc"), "main").error(),
            "file stream: a part at 6 where the file ends at 3");
  ASSERT_TRUE(write_file_stream(streams, *stream, 3, bytesOf("def"), "main"));
  ASSERT_TRUE(close_file_stream(streams, *stream, "main"));
  EXPECT_EQ(contentOf(scratch / "made/in/out.ged"), "abcdef");
}

TEST_F(FileStreamsTest, AStreamGivenUpOrLeftOpenLeavesTheFileAsItWas) {
  std::string file = scratch / "out.ged";
  std::ofstream(file) << "old";
  {
    // A separate set of streams whose scope ends without a close or discard, which destroys the
    // open stream with its writer.
    FileStreams quitting;
    auto left = open_file_stream(quitting, file, "main");
    ASSERT_TRUE(write_file_stream(quitting, *left, 0, bytesOf("abc"), "main"));
    // The two names are "out.ged" and the temporary that holds the part.
    EXPECT_EQ(namesIn(scratch.path()).size(), 2u);
  }
  auto stream = open_file_stream(streams, file, "main");
  ASSERT_TRUE(write_file_stream(streams, *stream, 0, bytesOf("abc"), "main"));
  ASSERT_TRUE(discard_file_stream(streams, *stream, "main"));
  EXPECT_EQ(contentOf(file), "old");
  EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"out.ged"});
  EXPECT_EQ(close_file_stream(streams, *stream, "main").error(), "file stream: unknown stream " + *stream);
}

TEST_F(FileStreamsTest, RefusalsAtTheStart) {
  fs::create_directories(scratch.path() / "folder");
  EXPECT_FALSE(open_file_stream(streams, "/etc/verdalin-test.ged", "main"));
  EXPECT_EQ(open_file_stream(streams, scratch / "folder", "main").error(), scratch / "folder" + " is a folder");
  // Another window's stream is as unknown as one that never was.
  auto stream = open_file_stream(streams, scratch / "a.ged", "main");
  EXPECT_EQ(write_file_stream(streams, *stream, 0, bytesOf("abc"), "popout").error(), "file stream: unknown stream " + *stream);
  EXPECT_FALSE(close_file_stream(streams, *stream, "popout"));
  EXPECT_FALSE(discard_file_stream(streams, *stream, "popout"));
  // The stream opened above is the first, so three more reach the limit of 4. They all name the
  // same path, which is allowed while none has closed.
  for (std::size_t more = 1; more < kMaxFileStreams; ++more) ASSERT_TRUE(open_file_stream(streams, scratch / "a.ged", "main"));
  EXPECT_EQ(open_file_stream(streams, scratch / "a.ged", "main").error(), "file stream: too many streams are open");
  // Succeeds only because the attempts from "popout" left the stream open. Closing it frees the
  // place that the last open needs.
  ASSERT_TRUE(close_file_stream(streams, *stream, "main"));
  EXPECT_TRUE(open_file_stream(streams, scratch / "a.ged", "main"));
}

}  // namespace
}  // namespace verdalin::files
