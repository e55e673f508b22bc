#pragma once
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "platform/core/command_answer.hpp"
#include "platform/core/command_arguments.hpp"

namespace verdalin::files {

/// The largest file `read_file` hands the page: in the window its Base64 text must
/// still fit one text of the page's script engine.
inline constexpr std::uint64_t kMaxReadableBytes = 256ull * 1024 * 1024;

/// The largest file `read_file_part` reads: the page holds an import file whole while it
/// analyses it, and its rows take several times the file's size. A GEDCOM file of a
/// million persons is about 320 MB.
inline constexpr std::uint64_t kMaxPartedFileBytes = 512ull * 1024 * 1024;

/// The most bytes one `read_file_part` answers: in the window its Base64 text is one text.
inline constexpr std::uint64_t kMaxFilePartBytes = 64ull * 1024 * 1024;

/// The readable cap in force (lowered by tests).
std::uint64_t readableCap();

/// The refusal of a file beyond the readable cap, named as the page gave it.
std::string tooLargeToRead(const std::string& path);

#ifdef VERDALIN_TEST_BUILD
void setReadableCapForTests(std::uint64_t bytes);
#endif

/// The whole file as bytes, an answer the channel carries as bytes; a file beyond the
/// readable cap is refused unread.
std::expected<platform::Bytes, std::string> read_file(const std::string& path);

/// The size in bytes of the file at `path`.
std::expected<std::uint64_t, std::string> file_size(const std::string& path);

/// Up to `length` bytes of the file from `offset` (fewer at its end, none past it), so
/// that a file beyond the readable cap reaches the page in parts. A file beyond
/// `kMaxPartedFileBytes` is refused unread, as is a part beyond `kMaxFilePartBytes`.
std::expected<platform::Bytes, std::string> read_file_part(const std::string& path, std::uint64_t offset,
                                                           std::uint64_t length);

/// Writes the Base64-decoded `data` as the whole file, making missing folders.
std::expected<void, std::string> write_file(const std::string& path, const std::string& data);

/// One file of a `write_files` call: its path and its content as `write_file` takes it.
struct FileToWrite {
  std::string path;
  std::string data;
};

/// The most files one `write_files` call writes, and the most Base64 text they hold
/// together: one call stays a short task that does not hold a large body.
inline constexpr std::size_t kMaxFilesPerWrite = 1000;
inline constexpr std::uint64_t kMaxWriteFilesBytes = 16ull * 1024 * 1024;

/// Writes each file in order as `write_file` does, so that many small files take one
/// call. The first failure stops the writing, leaves the files before it written and
/// names its path; a call beyond a cap is refused before anything is written.
std::expected<void, std::string> write_files(const std::vector<FileToWrite>& files);

std::expected<void, std::string> copy_file(const std::string& srcPath, const std::string& destPath);

/// True for an existing regular file (links followed) that the user path check allows.
std::expected<bool, std::string> path_exists(const std::string& path);

/// True when nothing is at `path` or it is a folder without entries, so that files
/// written into it replace nothing; a place the user path check refuses is an error.
std::expected<bool, std::string> folder_is_empty(const std::string& path);

}  // namespace verdalin::files

/// A file to write as {"path": text, "data": Base64 text}; the texts are moved out of
/// the call's arguments.
template <>
struct verdalin::platform::FromJson<verdalin::files::FileToWrite> {
  static std::expected<verdalin::files::FileToWrite, std::string> read(const Json& value);
  static std::expected<verdalin::files::FileToWrite, std::string> take(Json&& value);
};
