/*
 * Copies files into a tree's "media" folder and describes them. Both import functions check the
 * paths or data they are given and then meet in store_media, which names, writes, hashes and
 * measures the file. Stored names are new record ids, with only the extension taken from the
 * source. relink_media instead puts a file under a name that already exists in the caller's
 * records, so it and media_exists first pass that name through isMediaName.
 */
#include "media_files.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "backend/db/record_id.hpp"
#include "image_size.hpp"
#include "platform/core/ascii.hpp"
#include "platform/core/canonical_base64.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/sha256.hpp"
#include "platform/core/user_path.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxExtensionLength = 8;

// Keys must be lower case, since mime_for_extension lowers its argument before comparing. Keep the
// count equal to the entries: a larger one would add empty pairs, and an empty extension would
// match them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kMimeTypes = {{
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"pdf", "application/pdf"},
    {"txt", "text/plain"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
}};

/// The last component of a name, split at "/" or "\".
std::string_view finalComponent(std::string_view name) {
  auto slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Expects a tree path the caller has already checked. "Foto.JPG" is stored as a record id plus
// ".jpg", while originalName keeps the source name as given. Storing the same bytes twice makes
// two files with equal hashes.
std::expected<MediaFile, std::string> store_media(const std::string& treePath, const std::string& sourceName,
                                                  std::string_view bytes) {
  auto extension = storedExtension(sourceName);
  auto hash = platform::sha256Hex(bytes);
  auto folder = fs::path(treePath) / "media";
  if (auto made = platform::makeFolders(folder); !made) return std::unexpected(made.error());
  auto fileName = db::newRecordId() + (extension ? "." + *extension : "");
  if (auto written = platform::writeUserFile(folder / fileName, bytes); !written) {
    // A half-written file would look like a stored one; only the name just made is removed.
    std::error_code ignored;
    fs::remove(folder / fileName, ignored);
    return std::unexpected(written.error());
  }
  // The two empty values are width and height, filled in below if the bytes can be measured. An
  // extension outside the table, such as "svg", is kept in the file name but leaves the type
  // unset.
  MediaFile file{fileName, sourceName, extension ? mime_for_extension(*extension) : std::nullopt, {}, {}, hash};
  if (auto size = readImageSize(bytes)) {
    file.width = size->width;
    file.height = size->height;
  }
  return file;
}

}  // namespace

void to_json(platform::Json& out, const MediaFile& file) {
  auto orNull = [](const auto& value) { return value ? platform::Json(*value) : platform::Json(nullptr); };
  out = platform::Json{{"fileName", file.fileName}, {"originalName", file.originalName},
                       {"mime", orNull(file.mime)},   {"width", orNull(file.width)},
                       {"height", orNull(file.height)}, {"hash", file.hash}};
}

// Gives the lower-case extension without its dot, or nothing if it is unfit for a file name.
// "scans/Akte.PDF" gives "pdf" and "a.tar.gz" gives "gz"; "readme", ".profile" and "photo." give
// nothing.
std::optional<std::string> storedExtension(std::string_view sourceName) {
  // Cut first, or a dot in a folder name, as in "album.d/readme", would be taken for the start of
  // an extension.
  auto name = finalComponent(sourceName);
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") return std::nullopt;
  auto extension = platform::lowerAscii(name.substr(dot + 1));
  if (extension.empty() || extension.size() > kMaxExtensionLength) return std::nullopt;
  // Only a-z and 0-9 pass, so spaces, punctuation and non-ASCII bytes never get into a stored
  // name.
  bool plain = std::all_of(extension.begin(), extension.end(),
                           [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
  if (!plain) return std::nullopt;
  return extension;
}

std::optional<std::string> mime_for_extension(std::string_view extension) {
  auto lower = platform::lowerAscii(extension);
  for (const auto& [known, mime] : kMimeTypes)
    if (known == lower) return std::string(mime);
  return std::nullopt;
}

// Accepts a single path component, so that joining it to the media folder stays directly inside
// it; ".." would lead back to the tree. Link ids follow the same rule. Dots within a name, as in
// "a..b", are fine.
bool isMediaName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

// Both paths are checked before the source is read. The whole file is then held in memory, because
// store_media hashes, writes and measures the same bytes.
std::expected<MediaFile, std::string> import_media(const std::string& treePath, const std::string& srcPath) {
  if (auto allowed = platform::checkUserWritePath(treePath); !allowed) return std::unexpected(allowed.error());
  if (auto allowed = platform::checkUserPath(srcPath); !allowed) return std::unexpected(allowed.error());
  auto bytes = platform::readUserFile(srcPath);
  if (!bytes) return std::unexpected(bytes.error());
  auto name = fs::path(srcPath).filename();
  if (name.empty() || name == "." || name == "..") return std::unexpected("not a file: " + srcPath);
  return store_media(treePath, name.string(), *bytes);
}

std::expected<MediaFile, std::string> import_media_bytes(const std::string& treePath, const std::string& name,
                                                         const std::string& data) {
  if (auto allowed = platform::checkUserWritePath(treePath); !allowed) return std::unexpected(allowed.error());
  auto bytes = platform::decodeCanonicalBase64(data);
  if (!bytes) return std::unexpected(bytes.error());
  // A view of the decoded buffer, not a copy; bytes outlives the call.
  return store_media(treePath, name, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// A malformed name or a refused tree path answers false, not an error. So does a folder of that
// name, or a file system failure, which the error code absorbs.
std::expected<bool, std::string> media_exists(const std::string& treePath, const std::string& fileName) {
  if (!isMediaName(fileName) || !platform::checkUserPath(treePath)) return false;
  std::error_code error;
  return fs::is_regular_file(fs::path(treePath) / "media" / fileName, error);
}

// Keeps the given file name, whatever the source is called, so references to it stay valid. The
// extension is not compared with the source's, and no new hash or size is returned.
std::expected<void, std::string> relink_media(const std::string& treePath, const std::string& fileName,
                                              const std::string& srcPath) {
  if (auto allowed = platform::checkUserWritePath(treePath); !allowed) return std::unexpected(allowed.error());
  if (auto allowed = platform::checkUserPath(srcPath); !allowed) return std::unexpected(allowed.error());
  if (!isMediaName(fileName)) return std::unexpected("invalid media name " + fileName);
  auto folder = fs::path(treePath) / "media";
  if (auto made = platform::makeFolders(folder); !made) return made;
  return platform::copyUserFile(srcPath, folder / fileName);
}

}  // namespace verdalin::files
