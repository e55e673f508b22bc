/*
 * Exercises the naming, MIME, size and hash results of media imports, and the relinking of files
 * under names that already exist. Two parameterised suites feed tables of names and of hand-built
 * image headers to storedExtension, mime_for_extension and readImageSize. The MediaFilesTest cases
 * then run whole imports into a scratch tree and look at both the answered MediaFile and the media
 * folder on disk. The last case lowers a limit of the whole process, so it must restore it before
 * anything else runs.
 */
#include "media_files.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <vector>

#include "image_size.hpp"
#include "platform/core/base64.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;

// An empty extension means the name yields none. An extension with an empty mime is one that is
// kept but absent from the media table, such as gz.
struct ExtensionCase {
  std::string source;
  std::optional<std::string> extension;
  std::optional<std::string> mime;
};

class StoredExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(StoredExtensionTest, FollowsTheSourceName) {
  auto extension = storedExtension(GetParam().source);
  EXPECT_EQ(extension, GetParam().extension);
  // The MIME lookup gets the extension just derived, not the source name, so the case covers the
  // two functions as a chain.
  EXPECT_EQ(extension ? mime_for_extension(*extension) : std::nullopt, GetParam().mime);
}

// The refused names each break one rule: "verylongext" has 11 characters where 8 are allowed,
// "tar-gz" holds a hyphen, the last letter of "caf\xc3\xa9" is not ASCII, and ".hidden" has
// nothing before its only dot. "mpeg4" shows that digits are accepted.
INSTANTIATE_TEST_SUITE_P(
    Names, StoredExtensionTest,
    ::testing::Values(ExtensionCase{"Photo.JPG", "jpg", "image/jpeg"}, ExtensionCase{"scan.TIFF", "tiff", "image/tiff"},
                      ExtensionCase{"archive.tar.gz", "gz", std::nullopt}, ExtensionCase{"clip.mpeg4", "mpeg4", std::nullopt},
                      ExtensionCase{"notes", std::nullopt, std::nullopt}, ExtensionCase{".hidden", std::nullopt, std::nullopt},
                      ExtensionCase{"name.", std::nullopt, std::nullopt},
                      ExtensionCase{"x.verylongext", std::nullopt, std::nullopt},
                      ExtensionCase{"x.tar-gz", std::nullopt, std::nullopt},
                      ExtensionCase{"x.caf\xc3\xa9", std::nullopt, std::nullopt},
                      ExtensionCase{"C:\\scans\\page.PDF", "pdf", "application/pdf"}));

// Most significant byte first, as PNG stores numbers: 640 is 0x280 and becomes 00 00 02 80.
std::string bigEndian32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}
// Only the low 16 bits are written: 300 is 0x012C and becomes 2C 01.
std::string littleEndian16(std::uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
// A negative argument wraps to unsigned, so -7 becomes F9 FF FF FF, its two's complement form.
std::string littleEndian32(std::uint32_t v) { return littleEndian16(v & 0xFFFF) + littleEndian16(v >> 16); }

// The explicit lengths matter where a literal holds zero bytes, since a plain C string would end
// at the first one. Width starts at byte 16 and height at byte 20; no checksum or pixel data
// follows.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + "IHDR" + bigEndian32(width) + bigEndian32(height) +
         std::string("\x08\x06\0\0\0", 5);
}

// There is no height field because each header that has a size uses 7.
struct ImageCase {
  const char* format;
  std::string header;
  std::optional<std::uint32_t> width;
};

class ImageSizeTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageSizeTest, IsReadFromTheHeader) {
  auto size = readImageSize(GetParam().header);
  // Stops the case on a mismatch, so that width can be dereferenced below whenever a size was
  // read.
  ASSERT_EQ(size.has_value(), GetParam().width.has_value()) << GetParam().format;
  if (size) {
    EXPECT_EQ(size->width, *GetParam().width);
    EXPECT_EQ(size->height, 7u);
  }
}

// The cut PNG keeps 20 bytes and so ends just before its height. The BMP height of -7 must be read
// as 7. Lossless and extended WebP store each side minus one: 119 and 6 stand for 120 by 7, packed
// as 14-bit fields in the first and as three bytes each in the second. The TIFF gives its width as
// a 16-bit value and its height as a 32-bit one, so both entry types are read.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageSizeTest,
    ::testing::Values(
        ImageCase{"png", pngHeader(640, 7), 640u},
        ImageCase{"png cut short", pngHeader(640, 7).substr(0, 20), std::nullopt},
        ImageCase{"gif", "GIF89a" + littleEndian16(300) + littleEndian16(7), 300u},
        ImageCase{"bmp", "BM" + std::string(12, '\0') + littleEndian32(40) + littleEndian32(90) + littleEndian32(-7), 90u},
        ImageCase{"jpeg",
                  std::string("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08\x00\x07\x01\x2c", 17) +
                      std::string(12, '\0'),
                  300u},
        ImageCase{"webp lossy",
                  "RIFF" + littleEndian32(30) + "WEBPVP8 " + littleEndian32(18) + std::string("\0\0\0\x9d\x01\x2a", 6) +
                      littleEndian16(120) + littleEndian16(7),
                  120u},
        ImageCase{"webp lossless",
                  "RIFF" + littleEndian32(30) + "WEBPVP8L" + littleEndian32(10) + "\x2f" +
                      littleEndian32((120 - 1) | (7 - 1) << 14),
                  120u},
        ImageCase{"webp extended",
                  "RIFF" + littleEndian32(30) + "WEBPVP8X" + littleEndian32(10) + std::string(4, '\0') +
                      littleEndian32(120 - 1).substr(0, 3) + littleEndian32(7 - 1).substr(0, 3),
                  120u},
        ImageCase{"tiff",
                  std::string("II*\0", 4) + littleEndian32(8) + littleEndian16(2) + littleEndian16(256) +
                      littleEndian16(3) + littleEndian32(1) + littleEndian32(55) + littleEndian16(257) +
                      littleEndian16(4) + littleEndian32(1) + littleEndian32(7),
                  55u},
        ImageCase{"text", "just some text", std::nullopt}, ImageCase{"nothing", "", std::nullopt}));

// The scratch folder must stay declared before the tree path, which is built from it. The tree's
// media folder is not created here.
class MediaFilesTest : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  std::string tree = scratch / "t.verdalin";
};

TEST_F(MediaFilesTest, APngUnderAJpgNameKeepsItsNameTypeAndRealSize) {
  auto imported = import_media_bytes(tree, "holiday/Photo.JPG", platform::encodeBase64(pngHeader(640, 7)));
  ASSERT_TRUE(imported) << imported.error();
  EXPECT_TRUE(imported->fileName.ends_with(".jpg"));
  // Four of the 40 characters are ".jpg", which leaves 36 for the generated part.
  EXPECT_EQ(imported->fileName.size(), 40u);
  EXPECT_EQ(imported->originalName, "holiday/Photo.JPG");
  // The type follows the extension, while the size below comes from the PNG bytes.
  EXPECT_EQ(imported->mime, "image/jpeg");
  EXPECT_EQ(imported->width, 640u);
  EXPECT_EQ(imported->height, 7u);
  EXPECT_TRUE(fs::is_regular_file(fs::path(tree) / "media" / imported->fileName));
}

TEST_F(MediaFilesTest, EmptyContentHashesAsNothingAndTwoImportsGetTwoNames) {
  // The temporary stream creates a file of zero bytes and closes it at the end of the statement.
  std::ofstream(scratch / "x.png");
  auto first = import_media(tree, scratch / "x.png");
  auto second = import_media(tree, scratch / "x.png");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->hash, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // The hash depends on the content alone, whereas each import picks a fresh file name, so equal
  // files do not overwrite each other.
  EXPECT_EQ(first->hash, second->hash);
  EXPECT_NE(first->fileName, second->fileName);
  EXPECT_EQ(first->mime, "image/png");
  EXPECT_EQ(first->width, std::nullopt);
  EXPECT_EQ(platform::Json(*first)["width"], nullptr);
}

TEST_F(MediaFilesTest, ExistenceAndRelinkingFollowTheMediaNameRule) {
  std::ofstream(scratch / "scan.pdf") << "pdf";
  for (const char* bad : {"", "a/b", "a\\b", ".", ".."}) {
    // For a bad name the existence check answers false as a normal value, while relinking answers
    // an error that quotes the name.
    EXPECT_FALSE(media_exists(tree, bad).value()) << bad;
    EXPECT_EQ(relink_media(tree, bad, scratch / "scan.pdf").error(), std::string("invalid media name ") + bad);
  }
  // Must come before the successful relink below, which creates the folder.
  EXPECT_FALSE(fs::exists(fs::path(tree) / "media"));
  ASSERT_TRUE(relink_media(tree, "old.pdf", scratch / "scan.pdf"));
  EXPECT_TRUE(media_exists(tree, "old.pdf").value());
  // A folder inside media has an acceptable name but does not count as a media file.
  fs::create_directories(fs::path(tree) / "media" / "sub");
  EXPECT_FALSE(media_exists(tree, "sub").value());
}

// A file size limit makes the write stop part-way, as a full disk would.
TEST_F(MediaFilesTest, AWriteThatFailsPartWayLeavesOnlyTheFilesThatWereThere) {
  fs::create_directories(fs::path(tree) / "media");
  std::ofstream(fs::path(tree) / "media" / "kept.jpg") << "kept";
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error the import can report.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // Only the soft limit goes down, so it can be raised again without privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto imported = import_media_bytes(tree, "big.jpg", platform::encodeBase64(std::string(64 * 1024, 'x')));
  // Restored before the first assertion on the result, because a failed ASSERT returns at once and
  // would leave the limit on later tests.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  ASSERT_FALSE(imported);
  EXPECT_TRUE(imported.error().starts_with("io error: ")) << imported.error();
  // A partial or temporary file left by the failed write would show up in this list.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(fs::path(tree) / "media")) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"kept.jpg"});
}

}  // namespace
}  // namespace verdalin::files
