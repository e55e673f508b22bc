/*
 * Runs the file commands on real files in a scratch folder and compares the content on disk, the
 * answers and often the exact error text. Refusals are checked for what they leave behind as well
 * as for their message, which pins the order of steps inside the commands. The size caps are
 * tested at their edges with the real constants, so changing a cap or its wording breaks the
 * expected texts here.
 */
#include "file_commands.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "file_test_support.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;

using testing::contentOf;
using testing::readFileText;

class FileCommandsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees another's files. `scratch /
  // name` gives the path as text, the form the commands take, while `scratch.path()` gives a
  // filesystem path.
  testing::ScratchFolder scratch;
};

// "AAEC/w==" decodes to the bytes 0, 1, 2 and 255, so a zero byte and one that is not valid UTF-8
// must both survive. The folders "new/deeper" do not exist beforehand, and the second write must
// cut four bytes down to none.
TEST_F(FileCommandsTest, WrittenBytesReadBackAndEmptyFilesStayEmpty) {
  ASSERT_TRUE(write_file(scratch / "new/deeper/out.ged", "AAEC/w=="));
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once.
  EXPECT_EQ(contentOf(scratch / "new/deeper/out.ged"), std::string("\0\1\2\xff", 4));
  EXPECT_EQ(readFileText(scratch / "new/deeper/out.ged").value(), std::string("\0\1\2\xff", 4));
  ASSERT_TRUE(write_file(scratch / "new/deeper/out.ged", ""));
  EXPECT_EQ(readFileText(scratch / "new/deeper/out.ged").value(), "");
}

TEST_F(FileCommandsTest, AFileBeyondTheReadableCapIsRefusedUnread) {
  // The real cap, on a sparse file: nothing of it is written or read.
  std::string big = scratch / "big.ged";
  // The comma expression first creates the empty file through a temporary stream, then yields its
  // path for `resize_file`, which needs an existing file.
  fs::resize_file((std::ofstream(big), big), kMaxReadableBytes + 1);
  EXPECT_EQ(read_file(big).error(), "too_large: " + big + " is larger than 256 MB and cannot be read");
  fs::resize_file(big, 3);
  EXPECT_EQ(readFileText(big).value(), std::string(3, '\0'));
}

// The file is 14 bytes, two lines of 7. Parts of 5 from offsets 0, 5 and 10 give 5, 5 and 4 bytes;
// offset 14 is exactly the end and 99 lies past it.
TEST_F(FileCommandsTest, AFileIsReadInPartsUpToItsEnd) {
  std::ofstream(scratch / "parts.ged") << "0 HEAD\n0 TRLR\n";
  auto text = [](const std::expected<platform::Bytes, std::string>& part) {
    return std::string(part.value().begin(), part.value().end());
  };
  EXPECT_EQ(file_size(scratch / "parts.ged").value(), 14u);
  EXPECT_EQ(text(read_file_part(scratch / "parts.ged", 0, 5)), "0 HEA");
  EXPECT_EQ(text(read_file_part(scratch / "parts.ged", 5, 5)), "D\n0 T");
  EXPECT_EQ(text(read_file_part(scratch / "parts.ged", 10, 5)), "RLR\n");
  EXPECT_EQ(text(read_file_part(scratch / "parts.ged", 14, 5)), "");
  EXPECT_EQ(text(read_file_part(scratch / "parts.ged", 99, 5)), "");
  // A length at the cap is accepted even though the file is far shorter; one byte more is refused
  // whatever the file's size.
  EXPECT_EQ(text(read_file_part(scratch / "parts.ged", 0, kMaxFilePartBytes)), "0 HEAD\n0 TRLR\n");
  EXPECT_EQ(read_file_part(scratch / "parts.ged", 0, kMaxFilePartBytes + 1).error(),
            "too_large: a part of at most 64 MB is read at once");
  EXPECT_TRUE(file_size(scratch / "missing").error().starts_with("io error: "));
}

TEST_F(FileCommandsTest, AFileBeyondThePartedCapIsRefusedUnreadAndOneAtItIsRead) {
  // Sparse files: nothing of them is written or read.
  std::string big = scratch / "big.ged";
  fs::resize_file((std::ofstream(big), big), kMaxPartedFileBytes + 1);
  EXPECT_EQ(read_file_part(big, 0, 4).error(), "too_large: " + big + " is larger than 512 MB and cannot be read");
  // `file_size` has no cap, so it still answers for a file that cannot be read in parts.
  EXPECT_EQ(file_size(big).value(), kMaxPartedFileBytes + 1);
  fs::resize_file(big, kMaxPartedFileBytes);
  // Starts two bytes before the end and asks for four, so only the last two bytes come back, both
  // zero in a sparse file.
  auto last = read_file_part(big, kMaxPartedFileBytes - 2, 4);
  EXPECT_EQ(std::string(last.value().begin(), last.value().end()), std::string(2, '\0'));
}

// Both the data and the path "/etc/hosts" would be refused, so getting the padding error shows
// that decoding comes first. In the second case symbol 10 is the line feed, at offset 2 after
// "AA".
TEST_F(FileCommandsTest, BadDataIsRefusedBeforeThePathIsLookedAt) {
  EXPECT_EQ(write_file("/etc/hosts", "AAA").error(), "Invalid padding");
  EXPECT_EQ(write_file(scratch / "x", "AA\nA").error(), "Invalid symbol 10, offset 2.");
  EXPECT_FALSE(fs::exists(scratch.path() / "x"));
}

TEST_F(FileCommandsTest, WritingOverAFolderIsRefused) {
  fs::create_directories(scratch.path() / "folder");
  EXPECT_EQ(write_file(scratch / "folder", "AAAA").error(), scratch / "folder" + " is a folder");
  EXPECT_TRUE(fs::is_directory(scratch.path() / "folder"));
}

// "site/a.html" is listed twice, first with "a" and last with "aa"; finding "aa" shows that the
// list order is kept. An empty list succeeds without writing.
TEST_F(FileCommandsTest, ManyFilesAreWrittenInTheirOrderInOneCall) {
  ASSERT_TRUE(write_files({{scratch / "site/a.html", "YQ=="}, {scratch / "site/p/b.html", "Yg=="},
                           {scratch / "site/a.html", "YWE="}}));
  EXPECT_EQ(contentOf(scratch / "site/a.html"), "aa");
  EXPECT_EQ(contentOf(scratch / "site/p/b.html"), "b");
  EXPECT_TRUE(write_files({}));
}

TEST_F(FileCommandsTest, TheFirstFileThatFailsStopsTheWritingAndIsNamed) {
  fs::create_directories(scratch.path() / "site/folder");
  const std::string folder = scratch / "site/folder";
  const std::string badData = scratch / "site/bad.html";
  // The first two errors already contain the path and come back unchanged. The decoder's error
  // does not, so `write_files` wraps it with the path; 63 is the code of "?".
  const std::pair<std::string, std::string> failures[] = {
      {"/etc/hosts", "not an allowed path: /etc/hosts"},
      {folder, folder + " is a folder"},
      {badData, "file: " + badData + " was not written: Invalid symbol 63, offset 0."},
  };
  for (const auto& [path, error] : failures) {
    // Removes the previous round's output, so that finding "1.html" proves this round wrote it.
    fs::remove_all(scratch.path() / "site/written");
    auto answer = write_files({{scratch / "site/written/1.html", "MQ=="},
                               {path, path == badData ? "????" : "AAAA"},
                               {scratch / "site/written/3.html", "Mw=="}});
    ASSERT_FALSE(answer) << path;
    EXPECT_EQ(answer.error(), error);
    EXPECT_EQ(contentOf(scratch / "site/written/1.html"), "1");
    EXPECT_FALSE(fs::exists(scratch / "site/written/3.html")) << path;
  }
  EXPECT_FALSE(fs::exists(badData));
}

TEST_F(FileCommandsTest, ACallBeyondACapIsRefusedBeforeAnythingIsWritten) {
  // A thousand entries for the same file are enough to reach the count cap, since entries are
  // counted and not distinct paths.
  std::vector<FileToWrite> atCount(kMaxFilesPerWrite, {scratch / "count.txt", "AAAA"});
  EXPECT_TRUE(write_files(atCount));
  atCount.push_back({scratch / "over-count.txt", "AAAA"});
  // With the first entry renamed, "first.txt" would exist if any writing began before the count
  // was checked.
  atCount.front().path = scratch / "first.txt";
  EXPECT_EQ(write_files(atCount).error(), "too_large: at most 1000 files are written at once");
  // Each half is 8388608 characters, so two of them make exactly 16777216 and pass. Each decodes
  // to 8388608 / 4 * 3 = 6291456 bytes, and four more characters break the cap.
  const std::string half(kMaxWriteFilesBytes / 2, 'A');
  EXPECT_TRUE(write_files({{scratch / "big1.bin", half}, {scratch / "big2.bin", half}}));
  EXPECT_EQ(fs::file_size(scratch / "big2.bin"), kMaxWriteFilesBytes / 2 / 4 * 3);
  EXPECT_EQ(write_files({{scratch / "first.txt", half}, {scratch / "over.bin", half + "AAAA"}}).error(),
            "too_large: at most 16 MB of files are written at once");
  EXPECT_FALSE(fs::exists(scratch / "first.txt"));
  EXPECT_FALSE(fs::exists(scratch / "over-count.txt"));
}

TEST_F(FileCommandsTest, CopiesReplaceAndFoldersCannotBeCopied) {
  std::ofstream(scratch / "a.txt") << "new";
  std::ofstream(scratch / "b.txt") << "old";
  ASSERT_TRUE(copy_file(scratch / "a.txt", scratch / "b.txt"));
  EXPECT_EQ(contentOf(scratch / "b.txt"), "new");
  ASSERT_TRUE(copy_file(scratch / "a.txt", scratch / "made/c.txt"));
  EXPECT_EQ(contentOf(scratch / "made/c.txt"), "new");
  EXPECT_TRUE(copy_file(scratch / "made", scratch / "d").error().starts_with("io error: "));
  EXPECT_TRUE(read_file(scratch / "missing").error().starts_with("io error: "));
}

// "broken" points at "gone", which is never created, so following the link finds no file. The
// scratch folder exists but is not a regular file, so it answers false too.
TEST_F(FileCommandsTest, PathExistsIsTrueOnlyForFilesAndLinksToFiles) {
  std::ofstream(scratch / "a.txt") << "x";
  fs::create_symlink(scratch.path() / "a.txt", scratch.path() / "link");
  fs::create_symlink(scratch.path() / "gone", scratch.path() / "broken");
  EXPECT_TRUE(path_exists(scratch / "a.txt").value());
  EXPECT_TRUE(path_exists(scratch / "link").value());
  EXPECT_FALSE(path_exists(scratch / "broken").value());
  EXPECT_FALSE(path_exists(scratch.path().string()).value());
  EXPECT_FALSE(path_exists(scratch / "missing").value());
}

// "hidden" holds nothing but ".keep", which still counts as an entry. "linked" is followed to
// "holds" and so is not empty, and "missing/deeper" counts as empty although its parent is missing
// as well.
TEST_F(FileCommandsTest, AFolderIsEmptyWhenMissingOrWithoutEntries) {
  fs::create_directories(scratch.path() / "empty");
  fs::create_directories(scratch.path() / "holds/sub");
  fs::create_directories(scratch.path() / "hidden");
  std::ofstream(scratch / "hidden/.keep") << "";
  std::ofstream(scratch / "a.txt") << "x";
  fs::create_symlink(scratch.path() / "holds", scratch.path() / "linked");
  EXPECT_TRUE(folder_is_empty(scratch / "empty").value());
  EXPECT_TRUE(folder_is_empty(scratch / "missing/deeper").value());
  EXPECT_FALSE(folder_is_empty(scratch / "holds").value());
  EXPECT_FALSE(folder_is_empty(scratch / "hidden").value());
  EXPECT_FALSE(folder_is_empty(scratch / "linked").value());
  EXPECT_EQ(folder_is_empty(scratch / "a.txt").error(), "file: " + (scratch / "a.txt") + " is not a folder that can be read");
}

}  // namespace
}  // namespace verdalin::files
