#pragma once
#include <cstddef>
#include <expected>
#include <string>

#include "sqlite_handles.hpp"

namespace verdalin::db {

/// How many read-only connections a tree lends out at once: one per thread the machine runs
/// side by side, at least 4 (a smaller machine still overlaps the waits of several reads) and
/// at most 8 (each holds its own page cache).
std::size_t sideReaderCount();

/// The count for a machine that runs `processors` threads side by side (0 when it cannot tell).
std::size_t readersFor(std::size_t processors);

/// The name of the SQL function `side_readers()`: `sideReaderCount`, for the page to share a
/// read among as many queries as can run beside one another.
inline constexpr const char* kSideReadersFunction = "side_readers";

/// Adds `side_readers()` to the connection.
std::expected<void, std::string> addSideReaders(sqlite3* connection);

}  // namespace verdalin::db
