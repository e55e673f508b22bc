#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace verdalin::platform {

/// True when a path text may not be touched on the page's behalf: not absolute,
/// holding ".." or a NUL, or reaching into system folders or places that hold
/// credentials, keys, browser profiles or shell start-up files.
bool isSensitivePath(std::string_view path);

/// Tests the path as written and again as the file system resolves it (links
/// followed, also dangling ones, through the deepest part that exists). Refuses
/// with "not an allowed path: <path as written>".
std::expected<void, std::string> checkUserPath(std::string_view path);

/// The places that decide where a write may name hidden files: the home folder,
/// and the folders below it where hidden names are the program's own (its data
/// folders, and the temporary folder when that lies in the home folder).
struct WritePlaces {
  std::filesystem::path home;
  std::vector<std::filesystem::path> ownFolders;
};

/// True when a file written there could be one that another program reads as code
/// at its start (shell and session start-up files, autostart entries, Python's .pth
/// files, editor settings): a hidden folder or file below the home folder, outside
/// the own folders. The folders on the way to an own folder may be made.
bool isPlantingPath(std::string_view path, const WritePlaces& places);

/// The places the write check uses from now on; set once at start. Until then
/// they are $HOME and the temporary folder.
void setWritePlaces(const WritePlaces& places);

/// For a path written to: `checkUserPath`, and refuses a planting path, as written
/// and as the file system resolves it, with the same text.
std::expected<void, std::string> checkUserWritePath(std::string_view path);

}  // namespace verdalin::platform
