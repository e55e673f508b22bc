#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "unpack_budget.hpp"

namespace verdalin::files {

/// Entries one zip package may hold.
inline constexpr std::uint64_t kMaxZipEntries = 100000;

// Both take every decompressed chunk from the share before they write it, and stop
// at the first the share refuses; the caller removes what was written.

/// Unpacks every entry of the zip into `target`; answers the unpacked files in
/// archive order. Entries whose names would leave `target` refuse the package.
std::expected<std::vector<std::string>, std::string> unzipPackage(const std::filesystem::path& archive,
                                                                  const std::filesystem::path& target,
                                                                  UnpackBudget::Share& budget);

/// Decompresses the first gzip member of `archive` into the file `output`.
std::expected<void, std::string> gunzipPackage(const std::filesystem::path& archive, const std::filesystem::path& output,
                                               UnpackBudget::Share& budget);

}  // namespace verdalin::files
