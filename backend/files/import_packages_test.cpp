/*
 * Exercises unpacking, discarding and sweeping of import folders against real archives built on
 * the fly with libzip and zlib. The fixture gives a test its own temporary folder inside a scratch
 * folder, so a test can check both what was unpacked and that nothing was left behind or written
 * outside. Some archives are patched byte by byte after writing, to get content the libraries
 * would not produce. Tests may lower the process-wide budget and readable cap, which the fixture
 * puts back afterwards.
 */
#include "import_packages.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <future>
#include <latch>
#include <thread>

#include "file_commands.hpp"
#include "file_test_support.hpp"
#include "platform/core/scratch_folder.hpp"
#include "unpack_budget.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

/// Writes a zip of the named entries (a name ending in "/" is a folder) with libzip,
/// its files compressed with the given method.
void writeZip(const fs::path& file, const Entries& entries, zip_int32_t method = ZIP_CM_DEFAULT) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, content] : entries) {
    if (name.ends_with('/')) {
      ASSERT_GE(zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8), 0);
      continue;
    }
    // The last argument 0 leaves the buffer with the caller. libzip reads it as late as zip_close,
    // so the entries must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << name;
    ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0), 0) << name;
  }
  // The archive is compressed and written here, so a failure to do so shows up only at this call.
  ASSERT_EQ(zip_close(archive), 0);
}

// Compresses in a single deflate call, which works because the output has room for the worst case:
// compressBound plus 64 bytes to spare for the gzip header and trailer. The string is then cut to
// the bytes really written.
std::string gzipped(const std::string& content) {
  std::string out(compressBound(content.size()) + 64, '\0');
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

using testing::contentOf;

// Shared ground for the import tests. `scratch` must be declared before `temp`, whose initializer
// uses it; placing `temp` one level down leaves room beside it to look for files that escaped.
class ImportPackageTest : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  fs::path temp = scratch.path() / "temp";

  void SetUp() override { fs::create_directories(temp); }
  void TearDown() override {
    // Both settings outlive a test, so a lowered one would make later tests in the same process
    // refuse their packages. 4294967296 bytes are 4 GiB.
    setUnpackBudgetForTests(4294967296);
    setReadableCapForTests(kMaxReadableBytes);
  }
  bool tempIsEmpty() const { return fs::is_empty(temp); }
  // Gives a text on success too, so that an unexpected unpack fails the comparison and shows its
  // folder, where reading error() would be undefined.
  std::string failure(const std::string& package) {
    auto unpacked = unpack_import(temp, package);
    return unpacked ? "<unpacked into " + unpacked->dir + ">" : unpacked.error();
  }
};

// The .ged name shows that the kind comes from the leading bytes. "a/../b.txt" stays inside the
// folder, so it is accepted: the file lands at "b.txt" while the list keeps the name as given. The
// folder entry "empty/" is created but not listed.
TEST_F(ImportPackageTest, AZipWhateverItsNameUnpacksIntoAPrivateFolder) {
  writeZip(scratch / "tree.ged", {{"tree.ged", "0 HEAD"}, {"media/a/photo.jpg", "jpg"}, {"empty/", ""},
                                  {"a/../b.txt", "b"}});
  auto unpacked = unpack_import(temp, scratch / "tree.ged");
  ASSERT_TRUE(unpacked) << unpacked.error();
  EXPECT_EQ(unpacked->kind, "zip");
  EXPECT_EQ(unpacked->files, (std::vector<std::string>{"tree.ged", "media/a/photo.jpg", "a/../b.txt"}));
  fs::path dir(unpacked->dir);
  EXPECT_EQ(dir.parent_path(), temp);
  EXPECT_TRUE(dir.filename().string().starts_with("verdalin-import-"));
  EXPECT_EQ(contentOf(dir / "media/a/photo.jpg"), "jpg");
  EXPECT_EQ(contentOf(dir / "b.txt"), "b");
  EXPECT_TRUE(fs::is_directory(dir / "empty"));
  struct stat info {};
  ASSERT_EQ(::stat(dir.c_str(), &info), 0);
  // Masks off the file type bits, leaving the permissions: full access for the owner and none for
  // group and others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

class UnsafeEntryTest : public ImportPackageTest, public ::testing::WithParamInterface<std::string> {};

// The first entry is harmless, so one bad name has to refuse the whole package. The empty
// temporary folder covers names that climb one level out of the import folder, and the last check
// covers two levels.
TEST_P(UnsafeEntryTest, RefusesThePackageAndLeavesNothing) {
  writeZip(scratch / "zip-with-unsafe-entry.zip", {{"first.txt", "1"}, {GetParam(), "x"}});
  EXPECT_EQ(failure(scratch / "zip-with-unsafe-entry.zip"), "unsafe path in zip: " + GetParam());
  EXPECT_TRUE(tempIsEmpty());
  EXPECT_FALSE(fs::exists(scratch.path() / "x.txt"));
}

// Covers climbing out directly, after a folder and after "./", absolute paths, drive letters and
// backslashes. A plain "." is refused as a file, while "./" as a folder is accepted in
// DotFolderEntryTest.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeEntryTest,
                         ::testing::Values("../x.txt", "a/../../x.txt", "/x.txt", "C:/x.txt", "..\\x.txt", "a\\b.txt",
                                           "./../x.txt", "./../", "/./", "C:./", "."));

TEST_F(ImportPackageTest, AnEntryNameHoldingNulIsUnsafe) {
  // libzip shows the NUL as a space, and the name as "safe.txt ../../x", which would stay inside.
  writeZip(scratch / "zip-with-nul-in-name.zip", {{"first.txt", "1"}, {"safe.txtZ../../x", "x"}});
  auto zip = contentOf(scratch / "zip-with-nul-in-name.zip");
  // The name is stored in the local header and again in the central directory. Swapping one byte
  // for another keeps all offsets valid, and "safe.txt" is 8 long, so the Z is at index 8. A
  // patched copy no longer matches, so searching from the start finds the next one.
  for (auto at = zip.find("safe.txtZ"); at != std::string::npos; at = zip.find("safe.txtZ")) zip[at + 8] = '\0';
  std::ofstream(scratch / "zip-with-nul-in-name.zip", std::ios::binary) << zip;
  using namespace std::string_literals;
  // The s suffix keeps the bytes after the NUL; a plain literal would end the expected text at
  // "safe.txt".
  EXPECT_EQ(failure(scratch / "zip-with-nul-in-name.zip"), "unsafe path in zip: safe.txt\0../../x"s);
  EXPECT_TRUE(tempIsEmpty());
}

TEST_F(ImportPackageTest, NamesAreReadFromTheDirectoryWithACommentAndInZip64) {
  Entries entries;
  // More entries than the plain end record can count: the archive has a zip64 one.
  for (int i = 0; i < 65536; ++i) entries.emplace_back("e" + std::to_string(i), "");
  writeZip(scratch / "zip64-with-65536-entries.zip", entries);
  auto unpacked = unpack_import(temp, scratch / "zip64-with-65536-entries.zip");
  ASSERT_TRUE(unpacked) << unpacked.error();
  EXPECT_EQ(unpacked->files.size(), 65536u);
  // The last name shows that the list was read to its end and in order.
  EXPECT_EQ(unpacked->files.back(), "e65535");

  writeZip(scratch / "zip-with-comment.zip", {{"tree.ged", "0 HEAD"}});
  // A comment that holds the end record's signature must not be taken for it.
  auto zip = contentOf(scratch / "zip-with-comment.zip");
  std::string comment = std::string("PK\x05\x06", 4) + " is not where this archive ends, its end record is";
  // Without a comment, the archive ends with the two-byte little-endian comment length. The
  // comment is 54 bytes long, so setting the low byte is enough; one of 256 or more would need the
  // high byte too.
  zip[zip.size() - 2] = static_cast<char>(comment.size());
  std::ofstream(scratch / "zip-with-comment.zip", std::ios::binary) << zip + comment;
  unpacked = unpack_import(temp, scratch / "zip-with-comment.zip");
  ASSERT_TRUE(unpacked) << unpacked.error();
  EXPECT_EQ(unpacked->files, std::vector<std::string>{"tree.ged"});
}

class DotFolderEntryTest : public ImportPackageTest, public ::testing::WithParamInterface<std::string> {};

// A folder entry that resolves to the import folder must neither fail nor add anything, and the
// leading "./" of the file is dropped from the listed name.
TEST_P(DotFolderEntryTest, NamesTheImportFolderItself) {
  writeZip(scratch / "zip-with-dot-folder.zip", {{GetParam(), ""}, {"./tree.ged", "0 HEAD"}});
  auto unpacked = unpack_import(temp, scratch / "zip-with-dot-folder.zip");
  ASSERT_TRUE(unpacked) << unpacked.error();
  EXPECT_EQ(unpacked->files, std::vector<std::string>{"tree.ged"});
  fs::path dir(unpacked->dir);
  EXPECT_EQ(dir.parent_path(), temp);
  // Exactly one item may be in the folder, so a stray subfolder made from the dot name would be
  // noticed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_EQ(contentOf(dir / "tree.ged"), "0 HEAD");
}

INSTANTIATE_TEST_SUITE_P(Names, DotFolderEntryTest, ::testing::Values("./", "././", ".//"));

// One compression method, the label that names its archive and test case, and whether unpacking
// should accept it.
struct MethodCase {
  std::string label;
  zip_int32_t method;
  bool readable;
};

class CompressionMethodTest : public ImportPackageTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(CompressionMethodTest, OnlyStoredAndDeflatedEntriesAreRead) {
  // The 1 asks about compressing, not decompressing. Support for bzip2 and xz depends on how
  // libzip was built, and without it the archive could not be written.
  if (!zip_compression_method_supported(GetParam().method, 1))
    GTEST_SKIP() << "libzip here cannot write " << GetParam().label;
  std::string content(4096, 'a');
  auto package = scratch / ("zip-" + GetParam().label + ".zip");
  writeZip(package, {{"first.txt", "1"}, {"tree.ged", content}}, GetParam().method);
  auto unpacked = unpack_import(temp, package);
  if (GetParam().readable) {
    ASSERT_TRUE(unpacked) << unpacked.error();
    EXPECT_EQ(contentOf(fs::path(unpacked->dir) / "tree.ged"), content);
  } else {
    ASSERT_FALSE(unpacked);
    // The refusal comes even though this libzip supports the method, since the skip above has
    // already ruled out the other case.
    EXPECT_EQ(unpacked.error(), "unreadable zip: Compression method not supported");
    EXPECT_TRUE(tempIsEmpty());
  }
}

// The closing lambda names the cases by label, so a failing run reads "bzip2" where it would
// otherwise show an index.
INSTANTIATE_TEST_SUITE_P(Methods, CompressionMethodTest,
                         ::testing::Values(MethodCase{"store", ZIP_CM_STORE, true},
                                           MethodCase{"deflate", ZIP_CM_DEFLATE, true},
                                           MethodCase{"bzip2", ZIP_CM_BZIP2, false}, MethodCase{"xz", ZIP_CM_XZ, false}),
                         [](const auto& test) { return test.param.label; });

// The budget counts the sum over the entries: 5 + 5 = 10 fits, 5 + 6 = 11 does not. The later
// packages start from a full budget again because the share of the finished unpack has gone back.
// The message says 4 GB whatever limit is set.
TEST_F(ImportPackageTest, TheUnpackBudgetHoldsExactlyAndRefusesOneByteMore) {
  setUnpackBudgetForTests(10);
  writeZip(scratch / "zip-of-ten-bytes.zip", {{"a.txt", "12345"}, {"b.txt", "67890"}});
  EXPECT_TRUE(unpack_import(temp, scratch / "zip-of-ten-bytes.zip"));
  writeZip(scratch / "zip-of-eleven-bytes.zip", {{"a.txt", "12345"}, {"b.txt", "678901"}});
  EXPECT_EQ(failure(scratch / "zip-of-eleven-bytes.zip"), "archive unpacks to more than 4 GB");
  std::ofstream(scratch / "eleven.xml.gz", std::ios::binary) << gzipped("12345678901");
  EXPECT_EQ(failure(scratch / "eleven.xml.gz"), "archive unpacks to more than 4 GB");
  // What remains is the folder of the one successful unpack.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 1);
}

// Another share holds 300 of 1000 bytes, so 700 still fit and 701 do not. Both kinds go through
// the same steps, since zip and gzip have separate unpackers that draw on one budget.
TEST_F(ImportPackageTest, AnUnpackRunningAtTheSameTimeLeavesOnlyWhatItHasNotTaken) {
  setUnpackBudgetForTests(1000);
  writeZip(scratch / "zip-of-700-bytes.zip", {{"a.txt", std::string(700, 'a')}});
  writeZip(scratch / "zip-of-701-bytes.zip", {{"a.txt", std::string(701, 'a')}});
  std::ofstream(scratch / "gzip-of-700-bytes.xml.gz", std::ios::binary) << gzipped(std::string(700, 'g'));
  std::ofstream(scratch / "gzip-of-701-bytes.xml.gz", std::ios::binary) << gzipped(std::string(701, 'g'));
  for (std::string kind : {"zip-of-", "gzip-of-"}) {
    auto fits = scratch / (kind + "700-bytes" + (kind == "zip-of-" ? ".zip" : ".xml.gz"));
    auto over = scratch / (kind + "701-bytes" + (kind == "zip-of-" ? ".zip" : ".xml.gz"));
    {
      // Stands in for a second unpack in progress. It lives until the end of this block, which
      // keeps its 300 bytes taken for both attempts.
      auto running = unpackBudget().share();
      ASSERT_TRUE(running.take(300));
      auto unpacked = unpack_import(temp, fits);
      ASSERT_TRUE(unpacked) << unpacked.error();
      ASSERT_TRUE(discard_import(temp, unpacked->dir));
      // Not kOverBudget: 701 bytes are within the limit of 1000 and fail just because of the other
      // share.
      EXPECT_EQ(failure(over), kBudgetSpentByOthers);
      EXPECT_TRUE(tempIsEmpty()) << "what the refused unpack wrote is removed";
    }
    // Alone it fits: the share of the other went back when it ended.
    auto unpacked = unpack_import(temp, over);
    ASSERT_TRUE(unpacked) << unpacked.error();
    ASSERT_TRUE(discard_import(temp, unpacked->dir));
  }
}

// Two packages of 4 MiB need 8 MiB against a budget of 6 MiB, so either fits alone but not both
// together.
TEST_F(ImportPackageTest, TwoUnpacksAtOnceThatFitOnlyAloneDoNotBothGetThrough) {
  setUnpackBudgetForTests(6 << 20);
  writeZip(scratch / "zip-of-4-mb.zip", {{"a.bin", std::string(4 << 20, '\0')}});
  auto unpack = [&](std::latch& start) {
    // Holds each thread until both have arrived, to make their unpacks overlap as far as possible.
    start.arrive_and_wait();
    return unpack_import(temp, scratch / "zip-of-4-mb.zip");
  };
  // Each attempt starts both together; one that overlaps has to refuse.
  bool refused = false;
  // Even with a common start, one unpack may finish before the other takes much, and then both
  // succeed. Hence up to 50 attempts, ending at the first refusal.
  for (int attempt = 0; attempt < 50 && !refused; ++attempt) {
    // Declared before the futures: those from std::async wait for their threads when destroyed, so
    // the latch outlives its users even if an assertion returns early.
    std::latch start(2);
    auto first = std::async(std::launch::async, unpack, std::ref(start));
    auto second = std::async(std::launch::async, unpack, std::ref(start));
    for (auto* answer : {&first, &second}) {
      auto unpacked = answer->get();
      if (unpacked) {
        ASSERT_TRUE(discard_import(temp, unpacked->dir));
        continue;
      }
      // Either thread may be the one refused, or both, so the order of the answers says nothing.
      EXPECT_EQ(unpacked.error(), kBudgetSpentByOthers);
      refused = true;
    }
  }
  EXPECT_TRUE(refused) << "50 pairs unpacked at once each got their own budget";
  EXPECT_TRUE(tempIsEmpty());
}

// Adds up the sizes of the regular files in the tree. It runs while files are being written and
// removed, so errors are collected in codes instead of thrown: a file that vanishes counts as
// nothing, and a failed step ends the walk with the sum so far.
std::uintmax_t bytesBelow(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code sizeError;
    auto size = entry->is_regular_file(sizeError) ? entry->file_size(sizeError) : 0;
    if (!sizeError) bytes += size;
  }
  return bytes;
}

/// The most bytes found below `folder` by a watcher that looks again and again while `run` runs.
std::uintmax_t peakBytesWhile(const fs::path& folder, const std::function<void()>& run) {
  std::atomic<bool> done{false};
  // Needs no atomic: the watcher alone writes it while running, and it is read after join.
  std::uintmax_t peak = 0;
  std::thread watcher([&] {
    while (!done) peak = std::max(peak, bytesBelow(folder));
  });
  // Has to return normally, since an exception would destroy the still joinable thread and end the
  // process.
  run();
  done = true;
  watcher.join();
  return peak;
}

// Three shapes of bomb against a 1 MiB budget: one entry of 64 MiB, 64 entries of 512 KiB that
// would each fit alone but add up to 32 MiB, and a gzip of 64 MiB. The peak is sampled, so it
// proves an overrun when it sees one but can miss a short one.
TEST_F(ImportPackageTest, ABombStopsWritingAtTheBudgetAndLeavesNothing) {
  constexpr std::uintmax_t kBudget = 1 << 20;
  setUnpackBudgetForTests(kBudget);
  writeZip(scratch / "zip-bomb.zip", {{"a.bin", std::string(64 << 20, '\0')}});
  Entries many;
  for (int i = 0; i < 64; ++i) many.emplace_back("e" + std::to_string(i), std::string(512 << 10, '\0'));
  writeZip(scratch / "zip-bomb-of-many-entries.zip", many);
  std::ofstream(scratch / "gzip-bomb.xml.gz", std::ios::binary) << gzipped(std::string(64 << 20, '\0'));
  for (auto bomb : {"zip-bomb.zip", "zip-bomb-of-many-entries.zip", "gzip-bomb.xml.gz"}) {
    // The package itself is smaller than the budget, so its own size cannot be what gets it
    // refused.
    ASSERT_LT(fs::file_size(scratch.path() / bomb), kBudget) << bomb;
    auto peak = peakBytesWhile(temp, [&] { EXPECT_EQ(failure(scratch / bomb), kOverBudget) << bomb; });
    EXPECT_LE(peak, kBudget) << bomb;
    EXPECT_TRUE(tempIsEmpty()) << bomb;
  }
}

// Lowers the readable cap to 10 and leaves the budget alone. Ten bytes pass and eleven fail with
// the "too_large" error instead of the budget's, because unpackInto swaps the message when the cap
// is the tighter limit.
TEST_F(ImportPackageTest, AGzipWhoseFileCouldNotBeReadIsRefusedWhileUnpacking) {
  setReadableCapForTests(10);
  std::ofstream(scratch / "ten.ged.gz", std::ios::binary) << gzipped("1234567890");
  EXPECT_TRUE(unpack_import(temp, scratch / "ten.ged.gz"));
  std::string eleven = scratch / "eleven.ged.gz";
  std::ofstream(eleven, std::ios::binary) << gzipped("12345678901");
  EXPECT_TRUE(failure(eleven).starts_with("too_large: " + eleven + " is larger than ")) << failure(eleven);
  // A zip's files are read one by one, each judged by read_file itself.
  writeZip(scratch / "zip-of-eleven-bytes.zip", {{"a.ged", "12345678901"}});
  EXPECT_TRUE(unpack_import(temp, scratch / "zip-of-eleven-bytes.zip"));
  // Two folders remain, from the ten-byte gzip and the zip; the refused gzip has left none.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 2);
}

TEST_F(ImportPackageTest, TooManyEntriesAreRefusedBeforeAnythingIsWritten) {
  Entries entries;
  // The <= makes 100001 entries. They are empty, so the byte budget cannot be the reason for the
  // refusal.
  for (int i = 0; i <= 100000; ++i) entries.emplace_back("e" + std::to_string(i), "");
  writeZip(scratch / "zip-with-100001-entries.zip", entries);
  EXPECT_EQ(failure(scratch / "zip-with-100001-entries.zip"), "zip has too many entries");
  EXPECT_TRUE(tempIsEmpty());
}

// Two gzip members in a row are a valid file, but the output holds the first one alone. The stem
// drops one extension: "family.ged.gz" becomes "family.ged" plus ".xml", and "tree.gramps" becomes
// "tree.xml".
TEST_F(ImportPackageTest, AGzipUnpacksItsFirstMemberUnderItsStem) {
  std::ofstream(scratch / "family.ged.gz", std::ios::binary) << gzipped("<first/>") + gzipped("<second/>");
  auto unpacked = unpack_import(temp, scratch / "family.ged.gz");
  ASSERT_TRUE(unpacked) << unpacked.error();
  EXPECT_EQ(unpacked->kind, "gzip");
  EXPECT_EQ(unpacked->files, std::vector<std::string>{"family.ged.xml"});
  EXPECT_EQ(contentOf(fs::path(unpacked->dir) / "family.ged.xml"), "<first/>");
  std::ofstream(scratch / "tree.gramps", std::ios::binary) << gzipped("<x/>");
  EXPECT_EQ(unpack_import(temp, scratch / "tree.gramps")->files, std::vector<std::string>{"tree.xml"});
}

TEST_F(ImportPackageTest, OtherContentAndDamagedGzipAreRefused) {
  // A valid zip without entries is just this 22-byte end record. It starts with PK 05 06 where
  // packageKind looks for PK 03 04, so it is refused as neither kind.
  std::ofstream(scratch / "empty.zip", std::ios::binary) << std::string("PK\x05\x06", 4) + std::string(18, '\0');
  EXPECT_EQ(failure(scratch / "empty.zip"), "not a zip or gzip file: " + scratch / "empty.zip");
  std::ofstream(scratch / "nothing.zip");
  EXPECT_EQ(failure(scratch / "nothing.zip"), "not a zip or gzip file: " + scratch / "nothing.zip");
  fs::create_directories(scratch.path() / "a-folder.zip");
  EXPECT_EQ(failure(scratch / "a-folder.zip"), "io error: Is a directory");
  // Two bytes are enough to be taken for gzip; the decoder then runs out of input inside the
  // header.
  std::ofstream(scratch / "two-bytes.gz", std::ios::binary) << "\x1f\x8b";
  EXPECT_TRUE(failure(scratch / "two-bytes.gz").starts_with("unreadable archive: "));
  EXPECT_TRUE(tempIsEmpty());
}

TEST_F(ImportPackageTest, AChecksumMismatchIsAnUnreadableArchiveAndLeavesNothing) {
  auto damaged = gzipped("<tree/>");
  // The trailer is the last 8 bytes, CRC-32 first and then the length. The mismatch is found after
  // the content has been written, so the cleanup matters here.
  damaged[damaged.size() - 8] ^= 0x01;  // the CRC-32 in the trailer
  std::ofstream(scratch / "gzip-with-wrong-crc.gz", std::ios::binary) << damaged;
  EXPECT_TRUE(failure(scratch / "gzip-with-wrong-crc.gz").starts_with("unreadable archive: "));
  writeZip(scratch / "zip-with-wrong-crc.zip", {{"a.txt", std::string(100, 'a')}});
  auto zip = contentOf(scratch / "zip-with-wrong-crc.zip");
  zip[14] ^= 0x01;  // the CRC-32 of the local header
  auto central = zip.rfind(std::string("PK\x01\x02", 4));
  // Both copies get the same flipped bit, so they still agree with each other and just the data
  // contradicts them.
  zip[central + 16] ^= 0x01;  // and of the central directory
  std::ofstream(scratch / "zip-with-wrong-crc.zip", std::ios::binary) << zip;
  EXPECT_TRUE(failure(scratch / "zip-with-wrong-crc.zip").starts_with("unreadable archive: "));
  EXPECT_TRUE(tempIsEmpty());
}

// Refused in turn are a wrong prefix, a right prefix in the wrong parent and the temporary folder
// itself. A valid folder goes with its contents, and discarding it again succeeds because a
// missing folder counts as done.
TEST_F(ImportPackageTest, OnlyImportFoldersInTheTemporaryFolderAreDiscarded) {
  fs::create_directories(temp / "verdalin-import-x" / "inner");
  fs::create_directories(temp / "other");
  fs::create_directories(scratch.path() / "verdalin-import-y");
  EXPECT_EQ(discard_import(temp, (temp / "other").string()).error(), "not an import folder: " + (temp / "other").string());
  EXPECT_EQ(discard_import(temp, scratch / "verdalin-import-y").error(),
            "not an import folder: " + scratch / "verdalin-import-y");
  EXPECT_EQ(discard_import(temp, temp.string()).error(), "not an import folder: " + temp.string());
  EXPECT_TRUE(discard_import(temp, (temp / "verdalin-import-x").string()));
  EXPECT_FALSE(fs::exists(temp / "verdalin-import-x"));
  EXPECT_TRUE(discard_import(temp, (temp / "verdalin-import-x").string()));
}

// The path's last part has the right prefix, so the name check alone would pass. System calls
// would see just the temporary folder, and removing that would take every import with it.
TEST_F(ImportPackageTest, AFolderNameHoldingNulIsRefusedAndNothingIsRemoved) {
  fs::create_directories(temp / "verdalin-import-a");
  fs::create_directories(scratch.path() / "sibling");
  using namespace std::string_literals;
  // Cut at the NUL, this names the temporary folder itself.
  auto dir = temp.string() + "\0x/verdalin-import-a"s;
  auto discarded = discard_import(temp, dir);
  ASSERT_FALSE(discarded);
  EXPECT_EQ(discarded.error(), "not an import folder: " + dir);
  EXPECT_TRUE(fs::is_directory(temp));
  EXPECT_TRUE(fs::is_directory(temp / "verdalin-import-a"));
  EXPECT_TRUE(fs::is_directory(scratch.path() / "sibling"));
}

// One folder is 3601 seconds old, just past the limit of 3600, and goes. The others each miss one
// condition: too new, wrong prefix, or a file and not a folder.
TEST_F(ImportPackageTest, TheSweepRemovesOnlyImportFoldersAnHourOld) {
  auto hourAgo = fs::file_time_type::clock::now() - std::chrono::seconds(3601);
  for (const char* name : {"verdalin-import-old", "verdalin-import-new", "other-old"}) fs::create_directories(temp / name);
  std::ofstream(temp / "verdalin-import-file");
  for (const char* name : {"verdalin-import-old", "other-old", "verdalin-import-file"})
    fs::last_write_time(temp / name, hourAgo);
  sweep_stale_imports(temp);
  EXPECT_FALSE(fs::exists(temp / "verdalin-import-old"));
  EXPECT_TRUE(fs::exists(temp / "verdalin-import-new"));
  EXPECT_TRUE(fs::exists(temp / "other-old"));
  EXPECT_TRUE(fs::exists(temp / "verdalin-import-file"));
}

}  // namespace
}  // namespace verdalin::files
