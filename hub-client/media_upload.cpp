/*
 * Uploads an open media file after checking that its bytes still match the recorded hash.
 * upload_media first asks the hub's status address what it already holds, then sends the file from
 * that offset with a PUT whose body is read and paced piece by piece. When the hub refuses the
 * resume, the same loop sends the whole file. The file is read with pread throughout, so the hash
 * pass and each new body stream do not disturb one another's position.
 */
#include "media_upload.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "media_checks.hpp"
#include "media_client.hpp"
#include "media_hash.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/json.hpp"

namespace verdalin::hub_client {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

/// Where the hub's own copy ends: the file is done ("exists"), or the offset to go on
/// from, 0 for anything the hub did not clearly say.
struct HubHolds {
  std::optional<HubReply> exists;
  std::uint64_t offset = 0;
};

// Does not report errors: a failed request, another status or an unreadable answer gives offset 0,
// and the upload itself then shows what is wrong.
HubHolds askHubHolds(const MediaClient& client, const std::string& statusUrl, const std::vector<std::string>& headers,
                     std::uint64_t size, const std::optional<std::string>& token) {
  ShortAnswer answer;
  auto exchange = client.get(statusUrl, headers, answer);
  if (!exchange.head || exchange.head->status != 200) return {};
  auto text = answer.text(token);
  // With exceptions switched off, malformed text gives a discarded value, which is not an object
  // and ends at the next line.
  auto said = platform::Json::parse(text, nullptr, false);
  if (!said.is_object()) return {};
  auto status = said.find("status");
  if (status != said.end() && status->is_string() && status->get<std::string>() == "exists")
    return {HubReply{200, std::move(text)}, 0};
  auto offset = said.find("offset");
  if (offset == said.end() || !offset->is_number_integer()) return {};
  // Unsigned and signed values are read apart, so a large number does not turn negative and a
  // negative one does not turn into a large offset.
  if (offset->is_number_unsigned()) {
    auto value = offset->get<std::uint64_t>();
    // An offset must lie inside the file. For 1000 bytes, 400 is used, but 1000 becomes 0, because
    // "nothing left to send" has no valid range and a finished file is reported by "exists".
    return {std::nullopt, value < size ? value : 0};
  }
  auto value = offset->get<std::int64_t>();
  return {std::nullopt, value >= 0 && static_cast<std::uint64_t>(value) < size ? static_cast<std::uint64_t>(value) : 0};
}

/// The file's bytes from `at` on, each chunk paced before it goes out.
BodySource pacedFileStream(int file, std::uint64_t at, BandwidthLimiter& limiter) {
  // The lambda is mutable because at is its own read position, advanced by each call. The limiter
  // is held by reference and must outlive the transfer. At the end of the file it returns 0, and
  // nullopt marks a read error.
  return [file, at, &limiter](char* buffer, std::size_t room) mutable -> std::optional<std::size_t> {
    for (;;) {
      auto got = ::pread(file, buffer, std::min(room, kChunkBytes), static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return std::nullopt;
      at += static_cast<std::uint64_t>(got);
      limiter.pace_chunk(static_cast<std::uint64_t>(got));
      return static_cast<std::size_t>(got);
    }
  };
}

}  // namespace

std::expected<HubReply, std::string> upload_media(const MediaTarget& target, int file, const std::string& hash,
                                                  BandwidthLimiter& limiter) {
  auto actual = hash_media_file(file);
  if (!actual) return std::unexpected(actual.error());
  if (!same_media_hash(*actual, hash))
    return std::unexpected(errorText(ErrorKind::Hash, "the file on this computer differs from its record"));
  struct stat info {};
  if (::fstat(file, &info) != 0) return std::unexpected(std::string(kMediaUnreadable));
  auto size = static_cast<std::uint64_t>(info.st_size);

  MediaClient client(target);
  std::vector<std::string> bearer;
  if (auto added = with_bearer(bearer, target.token); !added) return std::unexpected(added.error());
  auto url = target.url.text();
  auto holds = askHubHolds(client, url + "/upload", bearer, size, target.token);
  if (holds.exists) return std::move(*holds.exists);

  // A hub that no longer takes the resume gets the whole file, once.
  for (auto offset = holds.offset;; offset = 0) {
    // Copied anew on each pass, so a Content-Range from a refused resume is not sent with the
    // whole file.
    auto headers = bearer;
    headers.push_back("Content-Type: application/octet-stream");
    headers.push_back("Expect:");  // the body follows the head at once
    // The last position is inclusive: offset 400 of 1000 bytes gives "bytes 400-999/1000" with a
    // body of 600 bytes.
    if (offset > 0)
      headers.push_back("Content-Range: bytes " + std::to_string(offset) + "-" + std::to_string(size - 1) + "/" +
                        std::to_string(size));
    ShortAnswer answer;
    auto exchange = client.put(url, headers, size - offset, pacedFileStream(file, offset, limiter), answer);
    // Once a head has come, the hub's status is the answer, even if the transfer failed
    // afterwards.
    if (!exchange.head)
      return std::unexpected(media_failure_text(exchange.failure.value_or(net::TransferFailure{}), target.token));
    auto status = exchange.head->status;
    if (status >= 300 && status <= 399)
      return std::unexpected(errorText(ErrorKind::Redirect, "the hub answered with a redirect, which is not followed"));
    // At offset 0 a 416 is returned like other statuses, which limits the loop to two passes.
    if (status == 416 && offset > 0) continue;
    return HubReply{static_cast<std::uint16_t>(status), answer.text(target.token)};
  }
}

}  // namespace verdalin::hub_client
