/*
 * Reads and writes files through POSIX calls and makes folders, turning failures into text with
 * `db::ioError`. The descriptor sits in a local owner that closes it on every way out. The loops
 * go on after short transfers and repeat a call that a signal interrupted.
 */
#include "file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "backend/db/db_error.hpp"

namespace verdalin::files {
namespace {

/// The one owner of an open file descriptor.
class FileDescriptor {
 public:
  // Accepts the -1 of a failed `open` too: `valid` reports it and the destructor then closes
  // nothing.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time, by which time its number may belong to
  // another file.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Must run directly after the failing call, before another one can change `errno`.
std::string lastIoError() { return db::ioError(std::error_code(errno, std::generic_category())); }

}  // namespace

std::expected<std::string, std::string> readWholeFile(const std::filesystem::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(lastIoError());
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return std::unexpected(lastIoError());
  std::string content;
  // The size is only a hint that saves regrowing the string; the loop reads to the real end, so a
  // file that grows or shrinks meanwhile is still handled.
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    auto got = ::read(fd.get(), buffer, sizeof buffer);
    if (got == 0) return content;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(lastIoError());
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

std::expected<std::string, std::string> readFilePrefix(const std::filesystem::path& file, std::size_t count) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(lastIoError());
  // The whole `count` is allocated up front, even for a shorter file, and cut to the bytes read at
  // the end.
  std::string content(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    auto read = ::read(fd.get(), content.data() + got, count - got);
    if (read == 0) break;
    if (read < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(lastIoError());
    }
    got += static_cast<std::size_t>(read);
  }
  content.resize(got);
  return content;
}

std::expected<void, std::string> writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // Opening already empties the file, so a failure later leaves only the bytes written so far. The
  // process's umask narrows the mode 0666 for a new file.
  FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.valid()) return std::unexpected(lastIoError());
  std::size_t written = 0;
  while (written < bytes.size()) {
    auto put = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(lastIoError());
    }
    written += static_cast<std::size_t>(put);
  }
  return {};
}

std::expected<void, std::string> makeFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(db::ioError(error));
  return {};
}

}  // namespace verdalin::files
