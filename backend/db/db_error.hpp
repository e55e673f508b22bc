#pragma once
#include <string>
#include <string_view>
#include <system_error>

namespace verdalin::db {

// The texts the page receives for failures of tree databases and files.

inline std::string sqliteError(std::string_view message) { return "database error: " + std::string(message); }

inline std::string ioError(const std::error_code& error) { return "io error: " + error.message(); }

inline std::string unknownTree(std::string_view id) { return "unknown tree " + std::string(id); }

}  // namespace verdalin::db
