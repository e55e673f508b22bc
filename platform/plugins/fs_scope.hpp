#pragma once
#include <filesystem>

#include "platform/core/known_folders.hpp"
#include "platform/core/permissions.hpp"

namespace verdalin::platform {

/// True when the path is allowed by a {"path": pattern} allow value and by no deny
/// value. Patterns start with a folder variable ($APPDATA, $APPLOCALDATA, $APPCONFIG,
/// $APPCACHE, $APPLOG, $HOME); "X" admits the folder itself and "X/**" everything below.
/// The path is resolved first, so links and ".." cannot leave an allowed folder.
bool fsScopeAllows(const ResolvedScope& scope, const KnownFolders& folders, const std::filesystem::path& path);

/// True when a deny value names the path itself or a place inside it: moving or
/// removing such a folder would carry the denied place along, out of its rule.
bool fsScopeDeniesWithin(const ResolvedScope& scope, const KnownFolders& folders, const std::filesystem::path& path);

}  // namespace verdalin::platform
