#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "atomic_file.hpp"
#include "file_descriptor.hpp"

namespace verdalin::platform {

// Files the page names. Each runs the user path check on the place actually
// opened (links resolved after the open), so a link swapped after the first check
// cannot lead into a refused place; what writes or makes something runs the check
// for writes. Only regular files are read or written, and nothing waits on a FIFO
// or device. The refusal names the path as given.

/// An existing regular file opened to read.
std::expected<FileDescriptor, std::string> openUserFile(const std::filesystem::path& file);

/// A regular file opened to write: created when missing, else emptied.
std::expected<FileDescriptor, std::string> openUserFileToWrite(const std::filesystem::path& file);

/// A new regular file, opened to read and write; fails when the name exists.
std::expected<FileDescriptor, std::string> createUserFile(const std::filesystem::path& file);

/// The whole content of a file; failures as "io error: …".
std::expected<std::string, std::string> readUserFile(const std::filesystem::path& file);

/// The file written in parts and put in place whole; its folder is made when missing.
/// A file replaced keeps its permissions; a new one gets the usual ones.
std::expected<AtomicFileWriter, std::string> beginUserFile(const std::filesystem::path& file);

/// Creates the file or empties an existing one, then writes the bytes.
std::expected<void, std::string> writeUserFile(const std::filesystem::path& file, std::string_view bytes);

/// Copies the content of `from` over `to`, creating `to` when missing.
std::expected<void, std::string> copyUserFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// An existing folder opened to work inside it with the *at() calls.
std::expected<FileDescriptor, std::string> openUserFolder(const std::filesystem::path& folder);

/// An existing folder opened to write files inside it with the *at() calls.
std::expected<FileDescriptor, std::string> openUserFolderToWrite(const std::filesystem::path& folder);

/// Creates the folder with every missing one above it.
std::expected<void, std::string> makeFolders(const std::filesystem::path& folder);

}  // namespace verdalin::platform
