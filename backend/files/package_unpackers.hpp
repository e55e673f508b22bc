#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace verdalin::files {

/// Entries one zip package may hold.
inline constexpr std::uint64_t kMaxZipEntries = 100000;
/// Bytes one package may unpack to, counted as they are decompressed.
inline constexpr std::uint64_t kUnpackBudgetBytes = 4294967296;
inline constexpr const char* kOverBudget = "archive unpacks to more than 4 GB";

/// Unpacks every entry of the zip into `target`; answers the unpacked files in
/// archive order. Entries whose names would leave `target` refuse the package.
std::expected<std::vector<std::string>, std::string> unzipPackage(const std::filesystem::path& archive,
                                                                  const std::filesystem::path& target,
                                                                  std::uint64_t budget);

/// Decompresses the first gzip member of `archive` into the file `output`.
std::expected<void, std::string> gunzipPackage(const std::filesystem::path& archive, const std::filesystem::path& output,
                                               std::uint64_t budget);

}  // namespace verdalin::files
