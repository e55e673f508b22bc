#pragma once
#include <compare>
#include <expected>
#include <string>
#include <string_view>

#include "platform/core/app_context.hpp"

namespace verdalin::updater {

/// A semantic version of a release, checked whole: pre-release and build identifiers
/// must be non-empty and of [0-9A-Za-z-], numeric pre-release identifiers without
/// leading zeros.
std::expected<platform::SemanticVersion, std::string> parse_release_version(std::string_view text);

/// The same after dropping every leading "v" (manifests may write v0.20.0).
std::expected<platform::SemanticVersion, std::string> parse_announced_version(std::string_view text);

/// Precedence of semantic versions; when that is equal, the build metadata decides
/// (none is older than any), so 0.19.0+2 counts as newer than 0.19.0.
std::strong_ordering compare_release_versions(const platform::SemanticVersion& a, const platform::SemanticVersion& b);

/// "1.2.3", then "-" and the pre-release and "+" and the build metadata when present.
std::string canonical_version(const platform::SemanticVersion& version);

}  // namespace verdalin::updater
