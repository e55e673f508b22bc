#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::files {

/// How requests to outside addresses are made.
struct WebClient {
  std::string userAgent;
  /// For each request, from sending until its body has been read.
  std::chrono::milliseconds timeLimit;
};

/// One answer: its head, and as much of its body as was asked for.
struct WebAnswer {
  long status = 0;
  /// Only when the header is readable text (visible ASCII and tab).
  std::optional<std::string> contentType;
  /// Likewise; a redirect's target, relative or absolute.
  std::optional<std::string> location;
  std::optional<std::uint64_t> announcedLength;
  std::string body;
  /// The body went past the limit; `body` holds the first `limit` bytes.
  bool overLimit = false;
};

/// Decides from an answer's head how much of the body to read: nothing, or up to a limit.
using BodyLimit = std::function<std::optional<std::size_t>(const WebAnswer& head)>;

/// Nothing when no answer came (refused address or scheme, connection, TLS or time
/// limit before the head, unusable or too many redirects); an error when the body
/// failed to read after the head had come.
using FetchResult = std::expected<std::optional<WebAnswer>, std::string>;

/// GETs `url`, following at most 5 redirects by hand. Every hop must be http or https
/// and reach only public addresses: the host is resolved and checked, the request is
/// pinned to the checked addresses, every socket's address is checked again, and no
/// proxy is used.
FetchResult fetchFollowingRedirects(const WebClient& client, std::string_view url, const BodyLimit& bodyLimit);

}  // namespace verdalin::files
