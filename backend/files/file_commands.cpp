/*
 * Carries out file commands on paths that arrive as text and answers failures as text inside
 * `std::expected`. The three reading commands go through `openToRead`, which checks the path,
 * opens it and takes the size from the open file, so that the caps are judged on the file that is
 * then read. Writing decodes the Base64 text first, then checks the path, makes missing folders
 * and hands the bytes to the platform layer; `write_files` repeats this in list order. The JSON
 * readers at the end build the entries `write_files` takes. The only state shared between calls is
 * the test build's readable cap.
 */
#include "file_commands.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/core/canonical_base64.hpp"
#include "platform/core/checked_open.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/user_path.hpp"

namespace verdalin::files {

using platform::ErrorKind;
using platform::errorText;

namespace {

namespace fs = std::filesystem;

// A bare name such as "out.ged" has no parent path, so there is no folder to make and the call
// succeeds at once.
std::expected<void, std::string> makeParentFolders(const fs::path& file) {
  if (!file.has_parent_path()) return {};
  return platform::makeFolders(file.parent_path());
}

#ifdef VERDALIN_TEST_BUILD
// Starts at the real cap, so a test that never sets it sees the same limit as the normal build. It
// is atomic because a read on another thread may load it while a test stores a new value.
std::atomic<std::uint64_t> readableCapForTests{kMaxReadableBytes};
#endif

}  // namespace

#ifdef VERDALIN_TEST_BUILD
std::uint64_t readableCap() { return readableCapForTests.load(); }
void setReadableCapForTests(std::uint64_t bytes) { readableCapForTests.store(bytes); }
#else
std::uint64_t readableCap() { return kMaxReadableBytes; }
#endif

// The shift by 20 turns bytes into whole MB, rounded down: 268435456 becomes 256. A cap lowered
// below 1 MB would be reported as 0 MB.
std::string tooLargeToRead(const std::string& path) {
  return errorText(ErrorKind::TooLarge,
                   path + " is larger than " + std::to_string(readableCap() >> 20) + " MB and cannot be read");
}

namespace {

/// A file of the user's opened for reading, with its size as the opened file has it.
struct OpenedFile {
  platform::FileDescriptor fd;
  std::uint64_t size;
};

// The path is checked before it is opened, so a refused path is never touched. On success the
// descriptor moves to the caller inside `OpenedFile`.
std::expected<OpenedFile, std::string> openToRead(const std::string& path) {
  if (auto allowed = platform::checkUserPath(path); !allowed) return std::unexpected(allowed.error());
  auto fd = platform::openUserFile(path);
  if (!fd) return std::unexpected(fd.error());
  struct stat info {};
  // Asks the descriptor and not the path: if the name is given to another file meanwhile, the size
  // still belongs to the file that will be read.
  if (::fstat(fd->get(), &info) != 0) return std::unexpected("io error: " + path);
  return OpenedFile{std::move(*fd), static_cast<std::uint64_t>(info.st_size)};
}

}  // namespace

std::expected<platform::Bytes, std::string> read_file(const std::string& path) {
  auto file = openToRead(path);
  if (!file) return std::unexpected(file.error());
  // Judged on the opened file, before a byte of it is read.
  if (file->size > readableCap()) return std::unexpected(tooLargeToRead(path));
  return platform::readAllBytes(file->fd.get());
}

std::expected<std::uint64_t, std::string> file_size(const std::string& path) {
  auto file = openToRead(path);
  if (!file) return std::unexpected(file.error());
  return file->size;
}

std::expected<platform::Bytes, std::string> read_file_part(const std::string& path, std::uint64_t offset,
                                                           std::uint64_t length) {
  // Judged before the file is opened; the limit also bounds the buffer allocated below.
  if (length > kMaxFilePartBytes)
    return std::unexpected(errorText(ErrorKind::TooLarge, "a part of at most " +
                                                              std::to_string(kMaxFilePartBytes >> 20) +
                                                              " MB is read at once"));
  auto file = openToRead(path);
  if (!file) return std::unexpected(file.error());
  if (file->size > kMaxPartedFileBytes)
    return std::unexpected(errorText(ErrorKind::TooLarge, path + " is larger than " +
                                                              std::to_string(kMaxPartedFileBytes >> 20) +
                                                              " MB and cannot be read"));
  // Testing the offset first keeps the unsigned subtraction from wrapping. For a 14-byte file,
  // offset 10 and length 5 give min(5, 4) = 4 bytes, while offset 14 or 99 gives an empty part.
  platform::Bytes part(offset >= file->size ? 0 : std::min(length, file->size - offset));
  std::size_t done = 0;
  // `pread` may return fewer bytes than asked, so `done` moves both the place in the buffer and
  // the position in the file until the part is full.
  while (done < part.size()) {
    auto got = ::pread(file->fd.get(), part.data() + done, part.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::unexpected("io error: " + path);
    // The file shrank under us: what is there is the part.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // Cuts off the zero bytes the buffer was created with wherever the file ended early.
  part.resize(done);
  return part;
}

std::expected<void, std::string> write_file(const std::string& path, const std::string& data) {
  // Decoding comes before anything touches the disk, so bad data leaves neither a new folder nor a
  // changed file.
  auto bytes = platform::decodeCanonicalBase64(data);
  if (!bytes) return std::unexpected(bytes.error());
  if (auto allowed = platform::checkUserWritePath(path); !allowed) return std::unexpected(allowed.error());
  std::error_code error;
  // The overload with an error code does not throw. A path where nothing exists yet answers false
  // and goes on to be written.
  if (fs::is_directory(path, error)) return std::unexpected(path + " is a folder");
  // Comes after the refusals above, so a refused call makes no folders. Folders made here stay if
  // the write itself then fails.
  if (auto made = makeParentFolders(path); !made) return made;
  return platform::writeUserFile(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::expected<void, std::string> write_files(const std::vector<FileToWrite>& files) {
  if (files.size() > kMaxFilesPerWrite)
    return std::unexpected(
        errorText(ErrorKind::TooLarge, "at most " + std::to_string(kMaxFilesPerWrite) + " files are written at once"));
  std::uint64_t bytes = 0;
  // Counts the Base64 text, not the decoded bytes: four characters carry three bytes, so the 16 MB
  // cap allows about 12 MB of content.
  for (const auto& file : files) bytes += file.data.size();
  if (bytes > kMaxWriteFilesBytes)
    return std::unexpected(errorText(ErrorKind::TooLarge, "at most " + std::to_string(kMaxWriteFilesBytes >> 20) +
                                                              " MB of files are written at once"));
  // A path listed twice is written twice, and the later content stays.
  for (const auto& file : files) {
    auto written = write_file(file.path, file.data);
    if (written) continue;
    // The path check's refusals name the path already; a fault in the data does not.
    if (written.error().find(file.path) != std::string::npos) return written;
    return std::unexpected(errorText(ErrorKind::File, file.path + " was not written: " + written.error()));
  }
  return {};
}

// The source passes the check for reading and the destination the one for writing. The
// destination's folders are made before the copy is tried, so a copy that fails can leave them
// behind.
std::expected<void, std::string> copy_file(const std::string& srcPath, const std::string& destPath) {
  if (auto allowed = platform::checkUserPath(srcPath); !allowed) return std::unexpected(allowed.error());
  if (auto allowed = platform::checkUserWritePath(destPath); !allowed) return std::unexpected(allowed.error());
  if (auto made = makeParentFolders(destPath); !made) return made;
  return platform::copyUserFile(srcPath, destPath);
}

std::expected<bool, std::string> path_exists(const std::string& path) {
  // A refused path answers false and not an error, so the caller cannot tell it from a missing
  // file.
  if (!platform::checkUserPath(path)) return false;
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::expected<bool, std::string> folder_is_empty(const std::string& path) {
  if (auto allowed = platform::checkUserPath(path); !allowed) return std::unexpected(allowed.error());
  std::error_code error;
  // `symlink_status` looks at the link itself, so a link whose target is gone still counts as
  // something at `path`.
  if (!fs::exists(fs::symlink_status(path, error))) return true;
  // Opened first, so the folder listed is the one the check allowed.
  auto folder = platform::openUserFolder(path);
  if (!folder) return std::unexpected(errorText(ErrorKind::File, path + " is not a folder that can be read"));
  fs::directory_iterator entries(platform::descriptorPath(folder->get()), error);
  if (error) return std::unexpected(errorText(ErrorKind::File, path + " cannot be read: " + error.message()));
  // An iterator already at its end means no entries. The standard iterator skips "." and "..", but
  // a hidden file such as ".keep" counts.
  return entries == fs::directory_iterator();
}

}  // namespace verdalin::files

namespace {

// One body serves both readers below: `Value` is `const Json` for `read` and plain `Json` for
// `take`, and `text` decides how a field becomes a string.
template <class Value, class Text>
std::expected<verdalin::files::FileToWrite, std::string> fileToWrite(Value& value, Text text) {
  using verdalin::platform::describeMismatch;
  if (!value.is_object()) return std::unexpected(describeMismatch(value, "a map with path and data"));
  auto path = value.find("path");
  auto data = value.find("data");
  // Both keys are looked up before either text is taken, so a map lacking one is refused with its
  // fields untouched.
  if (path == value.end() || data == value.end()) return std::unexpected(std::string("a file needs its path and data"));
  auto pathText = text(*path);
  if (!pathText) return std::unexpected(pathText.error());
  auto dataText = text(*data);
  if (!dataText) return std::unexpected(dataText.error());
  return verdalin::files::FileToWrite{std::move(*pathText), std::move(*dataText)};
}

}  // namespace

std::expected<verdalin::files::FileToWrite, std::string> verdalin::platform::FromJson<verdalin::files::FileToWrite>::read(
    const Json& value) {
  return fileToWrite(value, [](const Json& field) { return FromJson<std::string>::read(field); });
}

std::expected<verdalin::files::FileToWrite, std::string> verdalin::platform::FromJson<verdalin::files::FileToWrite>::take(
    Json&& value) {
  // Hands each field over as an rvalue, so the caller must not count on `value` still holding its
  // texts afterwards.
  return fileToWrite(value, [](Json& field) { return FromJson<std::string>::take(std::move(field)); });
}
