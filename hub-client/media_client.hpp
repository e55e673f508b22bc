#pragma once
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/net/curl_transfer.hpp"
#include "media_target.hpp"

namespace verdalin::hub_client {

/// The head of a hub's final answer (interim 1xx heads are skipped).
struct AnswerHead {
  long status = 0;
  std::optional<std::string> contentRange;
  std::optional<std::uint64_t> contentLength;
};

/// Takes a media answer as it arrives. Either call answers false to stop the exchange
/// there; that is no failure.
class AnswerReader {
 public:
  virtual ~AnswerReader() = default;
  virtual bool onHead(const AnswerHead& head) = 0;
  virtual bool onChunk(std::string_view chunk) = 0;
};

/// How one media request ended: the head when it came, and a failure of the exchange
/// unless it ran to its end or the reader stopped it.
struct MediaExchange {
  std::optional<AnswerHead> head;
  std::optional<net::TransferFailure> failure;
};

/// Fills `buffer` with the next bytes of a request body: their count, 0 at the end,
/// nothing for a read error.
using BodySource = std::function<std::optional<std::size_t>(char* buffer, std::size_t room)>;

/// The HTTP client of one media transfer: connections only to the target's checked
/// addresses, 20 s to connect, 120 s for the answer's head (sending the body included)
/// and again for each piece of the body, no total limit, no redirects followed.
class MediaClient {
 public:
  explicit MediaClient(const MediaTarget& target) : target_(target) {}

  MediaExchange get(const std::string& url, const std::vector<std::string>& headers, AnswerReader& reader) const;
  MediaExchange put(const std::string& url, const std::vector<std::string>& headers, std::uint64_t bodySize,
                    const BodySource& body, AnswerReader& reader) const;

 private:
  MediaExchange perform(CURL* handle, const std::string& url, const std::vector<std::string>& headers,
                        AnswerReader& reader) const;
  const MediaTarget& target_;
};

/// Adds the Authorization header when there is a token; a token with a control byte is
/// refused with "refused: token not valid".
std::expected<void, std::string> with_bearer(std::vector<std::string>& headers,
                                             const std::optional<std::string>& token);

/// The text of a failed media request, the token redacted, also logged at warn.
std::string media_failure_text(const net::TransferFailure& failure, const std::optional<std::string>& token);

/// The start of a hub's answer as text, for passing it on: at most 65,536 bytes, ending
/// at a chunk boundary; a chunk that would go past the limit ends the reading.
class ShortAnswer final : public AnswerReader {
 public:
  static constexpr std::size_t kLimit = 64 * 1024;
  bool onHead(const AnswerHead&) override { return true; }
  bool onChunk(std::string_view chunk) override;
  /// Invalid UTF-8 replaced, the token replaced by "[redacted]".
  std::string text(const std::optional<std::string>& token) const;

 private:
  std::string bytes_;
};

}  // namespace verdalin::hub_client
