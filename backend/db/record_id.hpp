#pragma once
#include <string>

namespace verdalin::db {

/// A new UUID version 7 as lowercase hyphenated text (36 characters).
std::string newRecordId();

}  // namespace verdalin::db
