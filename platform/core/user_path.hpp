#pragma once
#include <expected>
#include <string>
#include <string_view>

namespace verdalin::platform {

/// True when a path text may not be touched on the page's behalf: not absolute,
/// holding ".." or a NUL, or reaching into system folders or places that hold
/// credentials, keys, browser profiles or shell start-up files.
bool isSensitivePath(std::string_view path);

/// Tests the path as written and again as the file system resolves it (links
/// followed, also dangling ones, through the deepest part that exists). Refuses
/// with "not an allowed path: <path as written>".
std::expected<void, std::string> checkUserPath(std::string_view path);

}  // namespace verdalin::platform
