#pragma once
#include <expected>
#include <filesystem>
#include <string>

#include "platform/core/json.hpp"

namespace verdalin::platform {

/// The JSON object held in a store file. A missing file reads as an empty object.
/// A file that cannot be read as a JSON object is renamed aside to
/// "<name>.unreadable-<UTC time>" and reported in the log, so that the next write
/// cannot lose what the user had in it; it too reads as an empty object. Fails only
/// when such a file cannot be set aside.
std::expected<Json, std::string> readStoreFile(const std::filesystem::path& file);

}  // namespace verdalin::platform
