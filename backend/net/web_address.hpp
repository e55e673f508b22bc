#pragma once
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::net {

/// An absolute web address, parsed and normalised by libcurl's URL parser
/// (scheme and host in lower case, international names in their ASCII form).
class WebAddress {
 public:
  /// Leading and trailing spaces and control characters are dropped first; a
  /// failure answers the parser's description.
  static std::expected<WebAddress, std::string> parse(std::string_view text);

  /// A reference (absolute, scheme-relative, root-relative or relative) resolved
  /// against this address; a failure answers the parser's description.
  std::expected<WebAddress, std::string> resolve(std::string_view reference) const;

  std::string text() const;
  /// The text as browsers write it, without a port that is the scheme's default.
  std::string textWithoutDefaultPort() const;
  std::string scheme() const;
  /// IPv6 hosts keep their brackets.
  std::string host() const;
  /// The explicit port, else 80 for http and 443 for https.
  std::uint16_t port() const;
  /// The port as the address writes it; nothing when it names none.
  std::optional<std::uint16_t> explicitPort() const;
  /// True when the address carries a user name or a password.
  bool hasUserInfo() const;
  /// The path as written, "/" at least.
  std::string path() const;
  /// A copy with this query (already encoded) in place of any other.
  std::expected<WebAddress, std::string> withQuery(std::string_view encodedQuery) const;

 private:
  struct Free {
    void operator()(void* handle) const;
  };
  explicit WebAddress(void* handle) : handle_(handle) {}
  std::string part(int which, unsigned flags = 0) const;

  std::unique_ptr<void, Free> handle_;
};

/// The scheme an address text begins with, in lower case, when it begins with one.
std::optional<std::string> schemeOf(std::string_view text);

/// The absolute address of a page's image reference, resolved against the page's
/// address; nothing when either does not parse.
std::optional<std::string> resolve_image_url(std::string_view pageUrl, std::string_view reference);

}  // namespace verdalin::net
