/*
 * Opens, creates and copies files so that a caller's check judges the place a descriptor really
 * reaches, not the path as written. The openers share one pattern: hold a descriptor, ask /proc
 * for its real path, run the check on that, and go on through the descriptor instead of the path.
 * Names to be created or written pass through openCheckedName, and openWrittenName repeats it for
 * each link it follows. The helpers at the end move whole contents between descriptors and leave
 * closing them to the caller.
 */
#include "checked_open.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

/// How many links at a written name are followed before giving up.
constexpr int kLinkSteps = 40;

// The size of copyAll's stack buffer, and the spare room and growth step of readWhole.
constexpr std::size_t kCopyChunkBytes = 64 * 1024;

std::string notRegular(const fs::path& path) { return "io error: not a regular file: " + path.string(); }

std::expected<fs::path, std::string> linkTarget(int folder, const std::string& name) {
  std::vector<char> buffer(256);
  for (;;) {
    auto got = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (got < 0) return std::unexpected(systemError(errno));
    // readlinkat cuts a long target without reporting it, so a result that fills the buffer may be
    // incomplete: 256 bytes in a buffer of 256 lead to another try with 512.
    if (static_cast<std::size_t>(got) < buffer.size())
      return fs::path(std::string(buffer.data(), static_cast<std::size_t>(got)));
    buffer.resize(buffer.size() * 2);
  }
}

/// Only regular files are worked on; a folder answers the system's own text.
std::expected<void, std::string> requireRegular(const struct stat& info, const fs::path& path) {
  if (S_ISDIR(info.st_mode)) return std::unexpected(systemError(EISDIR));
  if (!S_ISREG(info.st_mode)) return std::unexpected(notRegular(path));
  return {};
}

// Asks the descriptor, not the name, so the answer is about the file held even if the name leads
// elsewhere by now.
std::expected<void, std::string> requireRegular(int fd, const fs::path& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(systemError(errno));
  return requireRegular(info, path);
}

}  // namespace

fs::path descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::string systemError(int error) { return "io error: " + std::error_code(error, std::generic_category()).message(); }

std::expected<fs::path, std::string> openedPath(int fd) {
  // The entry under /proc/self/fd is a link whose text is the real path, so reading it resolves
  // nothing by name again. The path is absolute, so AT_FDCWD plays no part.
  auto target = linkTarget(AT_FDCWD, descriptorPath(fd).string());
  if (!target) return std::unexpected(target.error());
  return *target;
}

std::expected<FileDescriptor, std::string> openFileToRead(const fs::path& file, const PlaceCheck& check) {
  // A path-only descriptor opens nothing yet: no FIFO waits, no device wakes.
  FileDescriptor place(::open(file.c_str(), O_PATH | O_CLOEXEC));
  if (!place.valid()) return std::unexpected(systemError(errno));
  if (auto regular = requireRegular(place.get(), file); !regular) return std::unexpected(regular.error());
  // By now the kernel has followed every link in `file`, so the check sees where they ended.
  auto real = openedPath(place.get());
  if (!real) return std::unexpected(real.error());
  if (auto allowed = check(*real); !allowed) return std::unexpected(allowed.error());
  // Opened again through the kernel's link to that very file, never by its name.
  FileDescriptor opened(::open(descriptorPath(place.get()).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!opened.valid()) return std::unexpected(systemError(errno));
  if (auto regular = requireRegular(opened.get(), file); !regular) return std::unexpected(regular.error());
  return opened;
}

std::expected<FileDescriptor, std::string> openFolderToRead(const fs::path& folder, const PlaceCheck& check) {
  FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened.valid()) return std::unexpected(systemError(errno));
  auto real = openedPath(opened.get());
  if (!real) return std::unexpected(real.error());
  if (auto allowed = check(*real); !allowed) return std::unexpected(allowed.error());
  return opened;
}

std::expected<CheckedName, std::string> openCheckedName(const fs::path& path, const PlaceCheck& check) {
  auto name = path.filename();
  // The rest of the work happens inside the opened folder, so the last name must be an entry of
  // it. A path ending in "/" has an empty last name, and ".." would lead out of the folder.
  if (name.empty() || name == "." || name == "..")
    return std::unexpected("io error: not a file name: " + path.string());
  auto folderPath = path.has_parent_path() ? path.parent_path() : fs::path(".");
  FileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return std::unexpected(systemError(errno));
  auto realFolder = openedPath(folder.get());
  if (!realFolder) return std::unexpected(realFolder.error());
  // Only the folder part is resolved here. If the name itself is a link, `real` is the place of
  // the link, not of its target; openWrittenName deals with that.
  auto real = *realFolder / name;
  if (auto allowed = check(real); !allowed) return std::unexpected(allowed.error());
  return CheckedName{std::move(folder), name.string(), std::move(real)};
}

std::expected<CheckedName, std::string> openWrittenName(const fs::path& file, const PlaceCheck& check) {
  fs::path current = file;
  // Each link uses up one round and the file itself needs one more, so 41 rounds allow 40 links; a
  // link found in the last round ends in ELOOP.
  for (int step = 0; step <= kLinkSteps; ++step) {
    auto place = openCheckedName(current, check);
    if (!place) return std::unexpected(place.error());
    struct stat info {};
    // Without AT_SYMLINK_NOFOLLOW the target would be described instead, and the link would be
    // passed over without its next step being checked.
    if (::fstatat(place->folder.get(), place->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISLNK(info.st_mode)) {
        auto target = linkTarget(place->folder.get(), place->name);
        if (!target) return std::unexpected(target.error());
        // A relative target counts from the folder that holds the link: "../b/f" found in /data/a
        // becomes /data/a/../b/f, which the next round opens and checks afresh.
        current = target->is_absolute() ? *target : place->real.parent_path() / *target;
        continue;
      }
      if (auto regular = requireRegular(info, current); !regular) return std::unexpected(regular.error());
    } else if (errno != ENOENT) {
      return std::unexpected(systemError(errno));
    }
    // Reached for a regular file and for a missing name alike, so the caller must be ready to
    // create it.
    return place;
  }
  return std::unexpected(systemError(ELOOP));
}

std::expected<FileDescriptor, std::string> openFileToWrite(const fs::path& file, const PlaceCheck& check) {
  auto place = openWrittenName(file, check);
  if (!place) return std::unexpected(place.error());
  // O_NOFOLLOW makes the open fail if a link has been put at the name since openWrittenName
  // looked. O_NONBLOCK keeps a FIFO that appeared there from blocking the call.
  FileDescriptor opened(::openat(place->folder.get(), place->name.c_str(),
                                 O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (!opened.valid()) return std::unexpected(systemError(errno));
  if (auto regular = requireRegular(opened.get(), file); !regular) return std::unexpected(regular.error());
  // O_TRUNC is left out of the open call so that nothing is emptied before the descriptor itself
  // has proved to be a regular file.
  if (::ftruncate(opened.get(), 0) != 0) return std::unexpected(systemError(errno));
  return opened;
}

std::expected<void, std::string> makeFoldersChecked(const fs::path& folder, const PlaceCheck& check) {
  // Taken as written: "a/../b" makes "a", as mkdir -p does.
  fs::path existing = folder;
  // "/x/a/" has an empty last name; without this step that empty name would be collected as a
  // folder to make, and mkdirat would fail on it.
  if (!existing.has_filename() && existing.has_parent_path()) existing = existing.parent_path();
  std::vector<std::string> missing;
  struct stat info {};
  // Climbs to the deepest folder that exists, collecting names from the bottom up: if only /x
  // exists, /x/a/b leaves "b", "a", which the loop below takes in reverse.
  while (::stat(existing.c_str(), &info) != 0) {
    if (errno != ENOENT || !existing.has_parent_path() || existing.parent_path() == existing)
      return std::unexpected(systemError(errno));
    missing.push_back(existing.filename().string());
    existing = existing.parent_path();
  }
  auto at = openFolderToRead(existing, check);
  if (!at) return std::unexpected(at.error());
  for (auto name = missing.rbegin(); name != missing.rend(); ++name) {
    // EEXIST is accepted because another process may have made the folder meanwhile. The open that
    // follows settles what is there: it refuses a link or a file.
    if (::mkdirat(at->get(), name->c_str(), 0777) != 0 && errno != EEXIST) return std::unexpected(systemError(errno));
    FileDescriptor next(::openat(at->get(), name->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.valid()) return std::unexpected(systemError(errno));
    auto real = openedPath(next.get());
    if (!real) return std::unexpected(real.error());
    if (auto allowed = check(*real); !allowed) return std::unexpected(allowed.error());
    *at = std::move(next);
  }
  return {};
}

std::expected<FileDescriptor, std::string> createNewFile(const fs::path& file, const PlaceCheck& check) {
  auto place = openCheckedName(file, check);
  if (!place) return std::unexpected(place.error());
  // O_EXCL makes the test for an existing name and the creation one step, so a file that appears
  // after the check gives EEXIST and is never opened.
  FileDescriptor created(
      ::openat(place->folder.get(), place->name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!created.valid()) return std::unexpected(systemError(errno));
  return created;
}

namespace {

/// Reads straight into room for the size the file has when it is opened, and a chunk
/// more, so the read that finds the end needs no larger copy; a file that grows
/// meanwhile, or tells no size (a pipe), is read on in chunks.
template <class Buffer>
std::expected<Buffer, std::string> readWhole(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(systemError(errno));
  // A file of 10 bytes gets room for 65546: the first read brings 10, the second finds the end,
  // and the content is cut to 10.
  Buffer content(static_cast<std::size_t>(info.st_size) + kCopyChunkBytes, 0);
  std::size_t filled = 0;
  for (;;) {
    // With no room left, read would be asked for 0 bytes and answer 0, which would pass for the
    // end of the file.
    if (filled == content.size()) content.resize(content.size() + kCopyChunkBytes);
    auto got = ::read(fd, content.data() + filled, content.size() - filled);
    if (got == 0) {
      content.resize(filled);
      return content;
    }
    if (got < 0) {
      // A signal arrived before anything was read, so `filled` still holds and the same read is
      // repeated.
      if (errno == EINTR) continue;
      return std::unexpected(systemError(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
}

}  // namespace

std::expected<std::string, std::string> readAll(int fd) { return readWhole<std::string>(fd); }

std::expected<std::vector<std::uint8_t>, std::string> readAllBytes(int fd) {
  return readWhole<std::vector<std::uint8_t>>(fd);
}

// One write may take fewer bytes than offered, so the loop goes on from where it stopped. Empty
// input succeeds without a call; after a failure, the part already written stays.
std::expected<void, std::string> writeAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    auto put = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(systemError(errno));
    }
    written += static_cast<std::size_t>(put);
  }
  return {};
}

// Copies from the current position of `from` to that of `to`, and does not rewind or empty either
// one.
std::expected<void, std::string> copyAll(int from, int to) {
  char buffer[kCopyChunkBytes];
  for (;;) {
    auto got = ::read(from, buffer, sizeof buffer);
    if (got == 0) return {};
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(systemError(errno));
    }
    if (auto written = writeAll(to, std::string_view(buffer, static_cast<std::size_t>(got))); !written) return written;
  }
}

}  // namespace verdalin::platform
