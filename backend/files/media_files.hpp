#pragma once
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace verdalin::files {

/// A file stored in a tree's "media" folder, as the imports answer it.
struct MediaFile {
  std::string fileName;
  std::string originalName;
  std::optional<std::string> mime;
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  std::string hash;
};

void to_json(platform::Json& out, const MediaFile& file);

/// The extension a stored media file keeps: 1 to 8 of a-z and 0-9 after lower-casing.
std::optional<std::string> storedExtension(std::string_view sourceName);

/// The MIME type of an extension of the media table, or nothing.
std::optional<std::string> mime_for_extension(std::string_view extension);

/// Not empty, no "/" or "\", not "." or "..".
bool isMediaName(std::string_view name);

std::expected<MediaFile, std::string> import_media(const std::string& treePath, const std::string& srcPath);

std::expected<MediaFile, std::string> import_media_bytes(const std::string& treePath, const std::string& name,
                                                         const std::string& data);

std::expected<bool, std::string> media_exists(const std::string& treePath, const std::string& fileName);

/// Copies `srcPath` into the media folder under the name a media record carries.
std::expected<void, std::string> relink_media(const std::string& treePath, const std::string& fileName,
                                              const std::string& srcPath);

}  // namespace verdalin::files
