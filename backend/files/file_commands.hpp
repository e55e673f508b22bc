#pragma once
#include <cstdint>
#include <expected>
#include <string>

#include "platform/core/command_answer.hpp"

namespace verdalin::files {

/// The largest file `read_file` hands the page: in the window its Base64 text must
/// still fit one text of the page's script engine.
inline constexpr std::uint64_t kMaxReadableBytes = 256ull * 1024 * 1024;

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

/// Writes the Base64-decoded `data` as the whole file, making missing folders.
std::expected<void, std::string> write_file(const std::string& path, const std::string& data);

std::expected<void, std::string> copy_file(const std::string& srcPath, const std::string& destPath);

/// True for an existing regular file (links followed) that the user path check allows.
std::expected<bool, std::string> path_exists(const std::string& path);

}  // namespace verdalin::files
