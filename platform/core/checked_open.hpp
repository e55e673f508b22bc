#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "file_descriptor.hpp"

namespace verdalin::platform {

// Opening files on the page's behalf. A path checked first and opened later can
// be redirected in between (a link swapped, a folder renamed), so the check runs
// on the place the opened descriptor really reaches. Nothing here waits on a
// FIFO or device: only regular files are read or written.
// Failures read "io error: <the system's text>", or the check's own refusal.

/// Whether a real place (links resolved) may be used; answers the refusal text.
using PlaceCheck = std::function<std::expected<void, std::string>(const std::filesystem::path& real)>;

/// The place a descriptor reaches now, as the kernel knows it.
std::expected<std::filesystem::path, std::string> openedPath(int fd);

/// Opens an existing regular file to read; links are followed, then checked.
std::expected<FileDescriptor, std::string> openFileToRead(const std::filesystem::path& file, const PlaceCheck& check);

/// Opens the file to write, creating it when missing and emptying it once checked.
/// The folder is opened and checked first and the name opened inside it; a link at
/// the name is followed one checked step at a time.
std::expected<FileDescriptor, std::string> openFileToWrite(const std::filesystem::path& file, const PlaceCheck& check);

/// Creates a new regular file to read and write; an existing name, a link too, fails.
std::expected<FileDescriptor, std::string> createNewFile(const std::filesystem::path& file, const PlaceCheck& check);

/// A name inside an opened folder whose real place was checked: work on it with
/// the *at() calls, so nothing between the check and the work can redirect it.
struct CheckedName {
  FileDescriptor folder;
  std::string name;
  std::filesystem::path real;
};

/// The place a file is written to: a link at the name is followed one checked step
/// at a time, and the name found must be a regular file or missing.
std::expected<CheckedName, std::string> openWrittenName(const std::filesystem::path& file, const PlaceCheck& check);

/// Opens an existing folder and checks its real place; list or walk it through
/// descriptorPath, which cannot be redirected.
std::expected<FileDescriptor, std::string> openFolderToRead(const std::filesystem::path& folder,
                                                            const PlaceCheck& check);

/// A path that reaches the descriptor's file or folder itself, whatever its name now leads to.
std::filesystem::path descriptorPath(int fd);

/// Opens the folder holding `path` and checks the real place of its last name.
std::expected<CheckedName, std::string> openCheckedName(const std::filesystem::path& path, const PlaceCheck& check);

/// Creates the folder and every missing one above it. The deepest existing folder
/// is opened and checked, and each new one is made inside the one before and
/// checked in turn, never reached through a link.
std::expected<void, std::string> makeFoldersChecked(const std::filesystem::path& folder, const PlaceCheck& check);

std::expected<std::string, std::string> readAll(int fd);
std::expected<std::vector<std::uint8_t>, std::string> readAllBytes(int fd);
std::expected<void, std::string> writeAll(int fd, std::string_view bytes);
std::expected<void, std::string> copyAll(int from, int to);

/// "io error: " and the system's text for `error` (an errno value).
std::string systemError(int error);

}  // namespace verdalin::platform
