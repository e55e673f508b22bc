#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "asset_scope.hpp"

namespace verdalin::platform {

/// True for the folders no page may read whatever the scope says: the person's
/// keys (~/.ssh, ~/.gnupg) and the system's own trees (/etc, /proc, /sys, /dev,
/// /root, /boot), the folders themselves and everything below them.
bool isProtectedSystemPath(const std::filesystem::path& path, const std::filesystem::path& home);

/// An absolute path inside the scope that leads into no protected folder, before
/// or after its links are resolved.
bool isAssetReadable(const std::filesystem::path& path, const AssetScope& scope, const std::filesystem::path& home);

/// The media type an asset answer carries, from the file's extension.
std::string assetMimeType(const std::filesystem::path& path);

/// The content security policy an asset answer of the given type carries. Files are
/// handed out on an origin of the application, so one that is a document (an SVG
/// with a script, say) must not run script there: every type is sandboxed, except
/// PDF, which the browser shows in a viewer of its own that a sandbox would stop.
std::optional<std::string_view> assetContentSecurityPolicy(std::string_view mimeType);

}  // namespace verdalin::platform
