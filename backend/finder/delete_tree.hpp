#pragma once
#include <expected>
#include <string>

#include "backend/db/trees.hpp"

namespace verdalin::finder {

/// Deletes a tree folder with everything in it; refuses anything that is not a
/// real tree folder, and a tree whose database is open.
std::expected<void, std::string> delete_tree(db::Trees& trees, const std::string& path);

}  // namespace verdalin::finder
