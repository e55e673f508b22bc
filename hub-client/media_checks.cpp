/*
 * Checks names, ids, hashes and Content-Range values as plain text, without touching the disk or
 * the network. The name and id checks accept listed ASCII characters and refuse the rest, so
 * separators, spaces and zero bytes fail without rules of their own. Hashes may come in either
 * case, and both the comparison and the part file name lower them first.
 */
#include "media_checks.hpp"

#include <algorithm>
#include <charconv>

#include "platform/core/ascii.hpp"

namespace verdalin::hub_client {
namespace {

constexpr std::size_t kMediaNameLimit = 120;
constexpr std::size_t kTreeIdLimit = 64;
constexpr std::size_t kHashDigits = 64;

bool isAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool media_name_allowed(std::string_view name) {
  if (name.empty() || name.size() > kMediaNameLimit) return false;
  // Refuses ".." anywhere, so "a..b" fails too, while a single trailing dot passes.
  if (name.front() == '.' || name.find("..") != std::string_view::npos) return false;
  return std::ranges::all_of(name, [](char c) { return isAsciiAlnum(c) || c == '-' || c == '.' || c == '_'; });
}

bool hub_tree_id_allowed(std::string_view treeId) {
  if (treeId.empty() || treeId.size() > kTreeIdLimit) return false;
  return std::ranges::all_of(treeId, [](char c) { return isAsciiAlnum(c) || c == '-'; });
}

bool is_media_hash(std::string_view text) {
  return text.size() == kHashDigits && std::ranges::all_of(text, isHexDigit);
}

bool same_media_hash(std::string_view a, std::string_view b) {
  return platform::lowerAscii(a) == platform::lowerAscii(b);
}

std::string hex_lower(std::span<const unsigned char> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (unsigned char byte : bytes) {
    // High half first: the byte 15 gives "0f".
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 15]);
  }
  return hex;
}

bool content_range_starts_at(const std::optional<std::string>& contentRange, std::uint64_t offset) {
  if (!contentRange) return false;
  std::string_view value = *contentRange;
  if (!std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= 32 && c <= 126); })) return false;
  if (!value.starts_with("bytes ")) return false;
  auto rest = value.substr(6);
  // Without a dash the whole rest is taken, so "bytes 100" starts at 100.
  auto first = rest.substr(0, rest.find('-'));
  // std::from_chars takes no plus sign, so one is removed here.
  if (first.starts_with('+')) first.remove_prefix(1);
  if (first.empty()) return false;
  std::uint64_t start = 0;
  auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), start);
  // Refuses numbers beyond 64 bits and anything left after the digits.
  if (error != std::errc() || end != first.data() + first.size()) return false;
  return start == offset;
}

std::string part_file_name(std::string_view fileName, std::string_view hash) {
  return std::string(fileName) + "." + platform::lowerAscii(hash) + ".part";
}

}  // namespace verdalin::hub_client
