#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "checked_open.hpp"

namespace verdalin::platform {

/// Who may read the file once it is in place.
enum class FileSharing {
  /// Only the program's user: the program's own state.
  OwnerOnly,
  /// As for any file the user saves: a link at the name is followed, a file replaced
  /// keeps its permissions, a new one gets those of a file made the usual way (read
  /// and write, less the umask).
  AsUsual,
};

/// A file written in parts to a temporary beside it and put in place whole: readers
/// see the old content or the new, never half. A writer given up, or dropped before
/// it is committed, leaves the file as it was and takes its temporary away.
class AtomicFileWriter {
 public:
  /// Opens the folder, checks the real place of the file in it and makes the
  /// temporary in that very folder; a missing folder is made first.
  static std::expected<AtomicFileWriter, std::string> begin(const std::filesystem::path& file, const PlaceCheck& check,
                                                          FileSharing sharing = FileSharing::OwnerOnly);

  AtomicFileWriter(AtomicFileWriter&&) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&&) noexcept;
  ~AtomicFileWriter();

  /// Adds the bytes at the end of what was written.
  std::expected<void, std::string> append(std::string_view bytes);

  /// Flushes the temporary to disk and renames it over the file.
  std::expected<void, std::string> commit();

  /// Bytes written so far.
  std::uint64_t size() const { return size_; }

  /// The temporary, for a writer of its own such as SQLite; nothing once committed or given up.
  int descriptor() const { return temporary_.get(); }

 private:
  AtomicFileWriter(CheckedName place, FileDescriptor temporary, std::string temporaryName);
  void discard();

  CheckedName place_;
  FileDescriptor temporary_;
  std::string temporaryName_;
  std::uint64_t size_ = 0;
};

/// Writes the whole content through an `AtomicFileWriter`.
std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content);

/// The same for a path the page gave: the folder is opened and the real place of
/// the file in it checked first, and the content lands in that very folder.
std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content,
                                                     const PlaceCheck& check);

}  // namespace verdalin::platform
