/*
 * Decides whether a file may be handed to the page, and with which media type and content policy.
 * isAssetReadable tests the path as written, then with its links resolved, and asks the scope
 * last, so a protected folder stays closed even when the scope contains it.
 */
#include "asset_access.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "ascii.hpp"

namespace verdalin::platform {
namespace {

bool isAtOrBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // Compares whole path components, so "/etcetera" is not below "/etc". A path shorter than the
  // folder leaves folder components over and fails.
  auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end();
}

// Extensions are lower case with their dot, as assetMimeType compares them. The count must equal
// the rows: a larger one would leave an empty pair that matches files without an extension.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kMediaTypes{{
    {".jpg", "image/jpeg"},  {".jpeg", "image/jpeg"}, {".png", "image/png"},       {".gif", "image/gif"},
    {".webp", "image/webp"}, {".bmp", "image/bmp"},   {".svg", "image/svg+xml"},   {".tif", "image/tiff"},
    {".tiff", "image/tiff"}, {".avif", "image/avif"}, {".heic", "image/heic"},     {".ico", "image/x-icon"},
    {".mp4", "video/mp4"},   {".m4v", "video/mp4"},   {".webm", "video/webm"},     {".mov", "video/quicktime"},
    {".ogv", "video/ogg"},   {".mp3", "audio/mpeg"},  {".m4a", "audio/mp4"},       {".wav", "audio/wav"},
    {".ogg", "audio/ogg"},   {".flac", "audio/flac"}, {".pdf", "application/pdf"}, {".txt", "text/plain"},
}};

}  // namespace

bool isProtectedSystemPath(const std::filesystem::path& path, const std::filesystem::path& home) {
  // Works on the text alone: "/home/ann/trees/media/../../.ssh/id_rsa" becomes
  // "/home/ann/.ssh/id_rsa". Links are left to the caller.
  auto normal = path.lexically_normal();
  for (const char* folder : {"/etc", "/proc", "/sys", "/dev", "/root", "/boot"})
    if (isAtOrBelow(normal, folder)) return true;
  if (home.empty()) return false;
  auto ownHome = home.lexically_normal();
  return isAtOrBelow(normal, ownHome / ".ssh") || isAtOrBelow(normal, ownHome / ".gnupg");
}

bool isAssetReadable(const std::filesystem::path& path, const AssetScope& scope, const std::filesystem::path& home) {
  if (!path.is_absolute() || isProtectedSystemPath(path, home)) return false;
  std::error_code error;
  // The weak form also accepts a path whose last parts do not exist. A path that cannot be
  // resolved is refused.
  auto resolved = std::filesystem::weakly_canonical(path, error);
  if (error || isProtectedSystemPath(resolved, home)) return false;
  // The home folder may itself be reached through a link. If /home/ann leads to /data/ann, a
  // resolved key lies below /data/ann/.ssh, which the check against the unresolved home would
  // miss.
  auto resolvedHome = std::filesystem::weakly_canonical(home, error);
  if (!error && isProtectedSystemPath(resolved, resolvedHome)) return false;
  return scope.allows(path);
}

std::string assetMimeType(const std::filesystem::path& path) {
  auto extension = lowerAscii(path.extension().string());
  for (auto [known, type] : kMediaTypes)
    if (extension == known) return std::string(type);
  return "application/octet-stream";
}

std::optional<std::string_view> assetContentSecurityPolicy(std::string_view mimeType) {
  if (mimeType == "application/pdf") return std::nullopt;
  return "sandbox; default-src 'none'; img-src 'self' data:; media-src 'self'; style-src 'unsafe-inline'";
}

}  // namespace verdalin::platform
