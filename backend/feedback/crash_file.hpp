#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/app.hpp"

namespace verdalin::feedback {

/// "last-crash.txt" in the roaming application data folder, when that is known.
std::optional<std::filesystem::path> crash_file_path(const platform::App& app);

/// From now on every fatal error writes its text to the crash file, then runs the
/// hook that was there before.
void install_crash_hook(const platform::App& app);

/// The last crash's text, once: the file is deleted after it is read.
std::optional<std::string> take_crash_file(const platform::App& app);

}  // namespace verdalin::feedback
