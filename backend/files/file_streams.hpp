#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/command_answer.hpp"

namespace verdalin::files {

/// How many files may be under way at once.
inline constexpr std::size_t kMaxFileStreams = 4;
/// A stream unused this long counts as left behind by a page that went away.
inline constexpr std::chrono::seconds kFileStreamIdle{300};

struct FileStream;

/// Files the page writes in parts while it is still making them (a large export):
/// the parts go to a temporary beside the file, in order, and the file is put in
/// place whole when the stream closes. A stream given up, failed or left behind
/// leaves the file as it was. A stream belongs to the window that opened it.
struct FileStreams {
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<FileStream>> open;
};

/// Starts writing the file at `path` (the user path check applies, missing folders
/// are made); answers the stream's id.
std::expected<std::string, std::string> open_file_stream(FileStreams& streams, const std::string& path,
                                                         const std::string& window);

/// Adds `bytes` at `offset`, which must be where the bytes so far end.
std::expected<void, std::string> write_file_stream(FileStreams& streams, const std::string& stream,
                                                   std::uint64_t offset, const platform::Bytes& bytes,
                                                   const std::string& window);

/// Puts the file in place with every part written; answers its size.
std::expected<std::uint64_t, std::string> close_file_stream(FileStreams& streams, const std::string& stream,
                                                            const std::string& window);

/// Gives the stream up: the file stays as it was.
std::expected<void, std::string> discard_file_stream(FileStreams& streams, const std::string& stream,
                                                     const std::string& window);

}  // namespace verdalin::files
