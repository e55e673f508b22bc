#include "atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace verdalin::platform {

namespace {

/// The process's umask as the kernel reports it; asking umask() itself would change it for a moment.
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 022;
}

/// The permissions the temporary takes before it replaces the file.
mode_t sharedMode(int folder, const std::string& name) {
  struct stat existing {};
  if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode))
    return existing.st_mode & 07777;
  return 0666 & ~currentUmask();
}

std::unexpected<std::string> finished() { return std::unexpected(std::string("the file was already put in place or given up")); }

}  // namespace

std::expected<AtomicFileWriter, std::string> AtomicFileWriter::begin(const std::filesystem::path& file,
                                                                     const PlaceCheck& check, FileSharing sharing) {
  // A folder that cannot be made fails the open below.
  (void)makeFoldersChecked(file.parent_path(), check);
  // A file saved as usual is written where a link at its name leads, as writing it in place would.
  auto place = sharing == FileSharing::AsUsual ? openWrittenName(file, check) : openCheckedName(file, check);
  if (!place) return std::unexpected(place.error());
  // A name of its own per writer: two writers of one file must not share a
  // temporary, or one renames the other's half-written bytes into place. It is
  // made through the kernel's link to the opened folder, never by the folder's name.
  std::string pattern = "/proc/self/fd/" + std::to_string(place->folder.get()) + "/" + place->name + ".tmp-XXXXXX";
  FileDescriptor temporary(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!temporary.valid()) return std::unexpected(std::string(std::strerror(errno)));
  AtomicFileWriter writer(std::move(*place), std::move(temporary), pattern.substr(pattern.rfind('/') + 1));
  if (sharing == FileSharing::AsUsual &&
      ::fchmod(writer.temporary_.get(), sharedMode(writer.place_.folder.get(), writer.place_.name)) != 0)
    return std::unexpected(std::string(std::strerror(errno)));
  return writer;
}

AtomicFileWriter::AtomicFileWriter(CheckedName place, FileDescriptor temporary, std::string temporaryName)
    : place_(std::move(place)), temporary_(std::move(temporary)), temporaryName_(std::move(temporaryName)) {}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : place_(std::move(other.place_)),
      temporary_(std::move(other.temporary_)),
      temporaryName_(std::exchange(other.temporaryName_, {})),
      size_(other.size_) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
  if (this != &other) {
    discard();
    place_ = std::move(other.place_);
    temporary_ = std::move(other.temporary_);
    temporaryName_ = std::exchange(other.temporaryName_, {});
    size_ = other.size_;
  }
  return *this;
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::discard() {
  if (temporaryName_.empty()) return;
  ::unlinkat(place_.folder.get(), temporaryName_.c_str(), 0);
  temporaryName_.clear();
  temporary_ = FileDescriptor();
}

std::expected<void, std::string> AtomicFileWriter::append(std::string_view bytes) {
  if (temporaryName_.empty()) return finished();
  // Half a part may have reached the temporary: nothing can follow it.
  if (auto written = writeAll(temporary_.get(), bytes); !written) {
    discard();
    return written;
  }
  size_ += bytes.size();
  return {};
}

std::expected<void, std::string> AtomicFileWriter::commit() {
  if (temporaryName_.empty()) return finished();
  auto fail = [&](int error) -> std::expected<void, std::string> {
    discard();
    return std::unexpected(std::string(std::strerror(error)));
  };
  int folder = place_.folder.get();
  if (::fsync(temporary_.get()) != 0) return fail(errno);
  if (::renameat(folder, temporaryName_.c_str(), folder, place_.name.c_str()) != 0) return fail(errno);
  temporaryName_.clear();
  temporary_ = FileDescriptor();
  return {};
}

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
  return writeFileAtomically(file, content,
                             [](const std::filesystem::path&) -> std::expected<void, std::string> { return {}; });
}

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content,
                                                     const PlaceCheck& check) {
  auto writer = AtomicFileWriter::begin(file, check);
  if (!writer) return std::unexpected(writer.error());
  if (auto written = writer->append(content); !written) return written;
  return writer->commit();
}

}  // namespace verdalin::platform
