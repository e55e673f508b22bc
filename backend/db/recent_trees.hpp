#pragma once
#include <expected>
#include <string>
#include <vector>

#include "platform/core/app.hpp"

namespace verdalin::db {

/// The tree paths opened most recently, newest first.
std::expected<std::vector<std::string>, std::string> list_recent(platform::App& app);

/// Puts `path` at the head of the list, once, keeping the newest ten.
std::expected<void, std::string> add_recent(platform::App& app, const std::string& path);

}  // namespace verdalin::db
