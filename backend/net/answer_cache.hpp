#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/command_answer.hpp"

namespace verdalin::net {

/// What a cached request answers the page.
struct CachedAnswer {
  std::uint16_t status = 0;
  std::string body;
  /// Came from the cache, without a request.
  bool cached = false;
};

/// {"status", "body", "cached"} in that order.
platform::JsonText answerJson(const CachedAnswer& answer);

/// Answers of an outside service kept on disk, one file per request address.
/// Nothing here ever fails a request: an entry that cannot be read is a miss, and a
/// write that fails leaves the old entry or none.
struct AnswerCache {
  std::filesystem::path folder;
  /// An entry this old or older is a miss (it stays until a newer answer replaces it).
  std::uint64_t maxAgeSeconds = 0;
};

/// The cache folder joined with the SHA-256 of the key (the request address exactly as
/// sent) as 64 lowercase hexadecimal digits and ".json".
std::filesystem::path cache_file_path(const AnswerCache& cache, std::string_view key);

/// The body stored for the key when it is younger than the maximum age at `now`
/// (Unix seconds); an entry from the future counts as new.
std::optional<std::string> cache_read(const AnswerCache& cache, std::string_view key, std::uint64_t now);

/// Stores the body for the key with `now` as its time, creating the folder when missing.
void cache_write(const AnswerCache& cache, std::string_view key, std::string_view body, std::uint64_t now);

/// Removes the entries written as long ago as the maximum age or longer (by the time the
/// file was last written), for caches whose answers hold what the user searched for.
/// Only regular files named as entries are touched; failures leave the entry.
void cache_prune(const AnswerCache& cache, std::uint64_t now);

/// Whole seconds since the Unix epoch; 0 when the clock lies before it.
std::uint64_t unix_now();

}  // namespace verdalin::net
