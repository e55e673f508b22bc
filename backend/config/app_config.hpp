#pragma once
#include <expected>
#include <string>

#include "platform/core/app_context.hpp"

namespace verdalin::config {

inline constexpr const char* kProductName = "Verdalin";
inline constexpr const char* kVersion = "0.19.0";
inline constexpr const char* kIdentifier = "nl.verdalin.desktop";

/// The release content security policy, before the script hashes are added.
std::string releaseContentSecurityPolicy();

/// Builds the whole compiled-in context once per process.
std::expected<platform::AppContext, std::string> build_app_context(const platform::EmbeddedFileTable& frontend);

/// "1.2.3-beta+build" → its parts; an error for anything else.
std::expected<platform::SemanticVersion, std::string> parseSemanticVersion(std::string_view text);

}  // namespace verdalin::config
