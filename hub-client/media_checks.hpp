#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace verdalin::hub_client {

// The rules a media file, its hash and a hub's partial answer must pass.

/// 1 to 120 of A-Z, a-z, 0-9, "-", "." and "_", not beginning with "." and without "..":
/// a plain name inside the media folder and, unchanged, the last segment of its hub address.
bool media_name_allowed(std::string_view name);

/// A hub's id of a linked tree: 1 to 64 of A-Z, a-z, 0-9 and "-".
bool hub_tree_id_allowed(std::string_view treeId);

/// 64 hexadecimal digits, in either case.
bool is_media_hash(std::string_view text);

/// Two hashes compared without regard to ASCII case.
bool same_media_hash(std::string_view a, std::string_view b);

/// Lower-case hexadecimal, two digits per byte.
std::string hex_lower(std::span<const unsigned char> bytes);

/// Whether a Content-Range value ("bytes {first}-…") begins at `offset`; no header is false.
bool content_range_starts_at(const std::optional<std::string>& contentRange, std::uint64_t offset);

/// The part file of an unfinished download: "{name}.{hash in lower case}.part".
std::string part_file_name(std::string_view fileName, std::string_view hash);

}  // namespace verdalin::hub_client
