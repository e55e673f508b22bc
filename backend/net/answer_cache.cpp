#include "answer_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/core/checked_open.hpp"
#include "platform/core/json.hpp"
#include "platform/core/sha256.hpp"

namespace verdalin::net {
namespace {

using platform::Json;

/// Far above any entry written here (a body of 2 MiB, escaped); a larger file is not ours.
constexpr off_t kEntryCap = 16 * 1024 * 1024;

struct CacheEntry {
  std::uint64_t fetchedAt = 0;
  std::string body;
};

/// An object with both keys in any order, or the array [body, fetched_at].
std::optional<CacheEntry> parseEntry(const std::string& text) {
  auto value = Json::parse(text, nullptr, false);
  const Json* body = nullptr;
  const Json* fetchedAt = nullptr;
  if (value.is_object()) {
    auto foundBody = value.find("body");
    auto foundTime = value.find("fetched_at");
    if (foundBody == value.end() || foundTime == value.end()) return std::nullopt;
    body = &*foundBody;
    fetchedAt = &*foundTime;
  } else if (value.is_array() && value.size() == 2) {
    body = &value[0];
    fetchedAt = &value[1];
  } else {
    return std::nullopt;
  }
  if (!body->is_string() || !fetchedAt->is_number_unsigned()) return std::nullopt;
  return CacheEntry{fetchedAt->get<std::uint64_t>(), body->get<std::string>()};
}

/// Only a regular file of sane size is read: never through a link, never a FIFO or device.
std::optional<std::string> readEntryFile(const std::filesystem::path& file) {
  platform::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kEntryCap) return std::nullopt;
  auto text = platform::readAll(fd.get());
  if (!text) return std::nullopt;
  return std::move(*text);
}

/// "<64 lower-case hexadecimal digits>.json", as `cache_file_path` names entries.
bool isEntryName(std::string_view name) {
  constexpr std::string_view kSuffix = ".json";
  if (name.size() != 64 + kSuffix.size() || !name.ends_with(kSuffix)) return false;
  return std::all_of(name.begin(), name.begin() + 64, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

platform::JsonText answerJson(const CachedAnswer& answer) {
  nlohmann::ordered_json json{{"status", answer.status}, {"body", answer.body}, {"cached", answer.cached}};
  return {json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

std::filesystem::path cache_file_path(const AnswerCache& cache, std::string_view key) {
  return cache.folder / (platform::sha256Hex(key) + ".json");
}

std::optional<std::string> cache_read(const AnswerCache& cache, std::string_view key, std::uint64_t now) {
  auto text = readEntryFile(cache_file_path(cache, key));
  if (!text) return std::nullopt;
  auto entry = parseEntry(*text);
  if (!entry) return std::nullopt;
  auto age = entry->fetchedAt > now ? 0 : now - entry->fetchedAt;
  if (age >= cache.maxAgeSeconds) return std::nullopt;
  return std::move(entry->body);
}

void cache_write(const AnswerCache& cache, std::string_view key, std::string_view body, std::uint64_t now) {
  std::error_code ignored;
  std::filesystem::create_directories(cache.folder, ignored);
  nlohmann::ordered_json entry{{"fetched_at", now}, {"body", body}};  // the time first
  auto bytes = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // The searched names are in here: readable by the user alone.
  platform::FileDescriptor fd(::open(cache_file_path(cache, key).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd.valid()) return;
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  (void)platform::writeAll(fd.get(), bytes);
}

void cache_prune(const AnswerCache& cache, std::uint64_t now) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(cache.folder, error), end; !error && entry != end; entry.increment(error)) {
    if (!isEntryName(entry->path().filename().string())) continue;
    struct stat status {};
    if (::lstat(entry->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    auto written = status.st_mtime < 0 ? 0 : static_cast<std::uint64_t>(status.st_mtime);
    if (written <= now && now - written >= cache.maxAgeSeconds) ::unlink(entry->path().c_str());
  }
}

std::uint64_t unix_now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  if (since.count() < 0) return 0;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

}  // namespace verdalin::net
