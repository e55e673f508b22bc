#include "zip_stored_names.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>

namespace verdalin::files {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kZip64EndBytes = 56;
constexpr std::size_t kEntryBytes = 46;
constexpr std::size_t kMaxCommentBytes = 65535;

constexpr const char* kUnreadable = "unreadable zip: no central directory could be read";

std::uint64_t littleEndian(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::optional<std::string> readAt(std::ifstream& in, std::uint64_t offset, std::uint64_t size) {
  std::string bytes(size, '\0');
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uint64_t>(in.gcount()) != size) return std::nullopt;
  return bytes;
}

struct CentralDirectory {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t entries = 0;
};

/// The directory the end record at `at` of `tail` points to.
std::optional<CentralDirectory> directoryOf(std::ifstream& in, const std::string& tail, std::size_t at,
                                            std::uint64_t fileSize) {
  CentralDirectory directory{littleEndian(tail, at + 16, 4), littleEndian(tail, at + 12, 4),
                             littleEndian(tail, at + 10, 2)};
  bool zip64 = directory.entries == 0xFFFF || directory.size == 0xFFFFFFFF || directory.offset == 0xFFFFFFFF;
  if (zip64) {
    if (at < kZip64LocatorBytes || littleEndian(tail, at - kZip64LocatorBytes, 4) != kZip64LocatorSignature)
      return std::nullopt;
    auto end = readAt(in, littleEndian(tail, at - kZip64LocatorBytes + 8, 8), kZip64EndBytes);
    if (!end || littleEndian(*end, 0, 4) != kZip64EndSignature) return std::nullopt;
    directory = {littleEndian(*end, 48, 8), littleEndian(*end, 40, 8), littleEndian(*end, 32, 8)};
  }
  if (directory.offset > fileSize || directory.size > fileSize - directory.offset) return std::nullopt;
  return directory;
}

/// Reads the names entry by entry, so a directory that claims to be huge costs no memory.
std::optional<std::vector<std::string>> namesIn(std::ifstream& in, const CentralDirectory& directory) {
  std::vector<std::string> names;
  auto at = directory.offset;
  auto end = directory.offset + directory.size;
  for (std::uint64_t index = 0; index < directory.entries; ++index) {
    if (end - at < kEntryBytes) return std::nullopt;
    auto header = readAt(in, at, kEntryBytes);
    if (!header || littleEndian(*header, 0, 4) != kEntrySignature) return std::nullopt;
    auto nameBytes = littleEndian(*header, 28, 2);
    auto next = at + kEntryBytes + nameBytes + littleEndian(*header, 30, 2) + littleEndian(*header, 32, 2);
    if (next > end) return std::nullopt;
    auto name = readAt(in, at + kEntryBytes, nameBytes);
    if (!name) return std::nullopt;
    names.push_back(std::move(*name));
    at = next;
  }
  return names;
}

}  // namespace

std::expected<std::vector<std::string>, std::string> zipStoredNames(const std::filesystem::path& archive) {
  std::ifstream in(archive, std::ios::binary);
  in.seekg(0, std::ios::end);
  auto end = in.tellg();
  if (!in || end < static_cast<std::streamoff>(kEndBytes)) return std::unexpected(kUnreadable);
  auto fileSize = static_cast<std::uint64_t>(end);
  auto tailSize = std::min<std::uint64_t>(fileSize, kEndBytes + kMaxCommentBytes + kZip64LocatorBytes);
  auto tailOffset = fileSize - tailSize;
  auto tail = readAt(in, tailOffset, tailSize);
  if (!tail) return std::unexpected(kUnreadable);
  // The end record is the last one whose directory can be read: a comment may hold its signature too.
  for (auto at = tail->size() - kEndBytes + 1; at-- > 0;) {
    if (littleEndian(*tail, at, 4) != kEndSignature) continue;
    auto directory = directoryOf(in, *tail, at, fileSize);
    if (!directory) continue;
    if (auto names = namesIn(in, *directory)) return *names;
  }
  return std::unexpected(kUnreadable);
}

}  // namespace verdalin::files
