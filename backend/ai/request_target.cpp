#include "request_target.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "backend/net/web_address.hpp"
#include "platform/core/ascii.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::ai {

using platform::ErrorKind;
using platform::errorText;

namespace {

using net::WebAddress;

bool containsIgnoringCase(std::string_view text, std::string_view part) {
  return platform::lowerAscii(text).find(part) != std::string::npos;
}

/// Paths stay under the provider's API prefix: nothing that steps out of it, carries a
/// query, fragment or user part, or is encoded to hide one of those. Blanks and control
/// characters have no place in an API path either (they could split the request line).
bool isAllowedPath(AiProvider provider, std::string_view path) {
  if (!path.starts_with(apiPathPrefix(provider))) return false;
  if (path.find("..") != std::string_view::npos) return false;
  if (path.find_first_of("#?@\\") != std::string_view::npos) return false;
  if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }))
    return false;
  for (auto encoded : std::array<std::string_view, 3>{"%2e", "%2f", "%5c"})
    if (containsIgnoringCase(path, encoded)) return false;
  return true;
}

bool isLoopback(const WebAddress& address) {
  auto scheme = address.scheme();
  if (scheme != "http" && scheme != "https") return false;
  const std::string host = address.host();
  std::string_view bare = host;
  while (bare.starts_with('[')) bare.remove_prefix(1);
  while (bare.ends_with(']')) bare.remove_suffix(1);
  std::string name(bare);
  if (platform::lowerAscii(name) == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
  return false;
}

bool isProviderHost(AiProvider provider, const WebAddress& address) {
  auto port = address.explicitPort();
  return address.scheme() == "https" && address.host() == defaultApiHost(provider) && (!port || *port == 443) &&
         !address.hasUserInfo();
}

}  // namespace

std::expected<AiRequestTarget, std::string> ai_request_url(AiProvider provider, std::optional<std::string_view> endpoint,
                                                           std::string_view path) {
  if (!isAllowedPath(provider, path))
    return std::unexpected(errorText(ErrorKind::HostRefused, "path " + std::string(path) + " is not allowed"));
  if (!endpoint) {
    auto address = WebAddress::parse("https://" + std::string(defaultApiHost(provider)) + std::string(path));
    if (!address) return std::unexpected(address.error());
    return AiRequestTarget{provider, address->text(), false};
  }
  auto base = WebAddress::parse(*endpoint);
  if (!base) return std::unexpected(errorText(ErrorKind::HostRefused, base.error()));
  auto address = base->resolve(path);
  if (!address) return std::unexpected(errorText(ErrorKind::HostRefused, address.error()));
  if (isProviderHost(provider, *address)) return AiRequestTarget{provider, address->text(), false};
  if (isLoopback(*address)) return AiRequestTarget{provider, address->text(), true};
  auto host = address->host();
  auto named = host.empty() ? std::string("?") : host;
  return std::unexpected(errorText(ErrorKind::HostRefused, named + " is not " + std::string(defaultApiHost(provider)) +
                                                               " or a loopback address"));
}

bool is_loopback_url(std::string_view url) {
  auto address = WebAddress::parse(url);
  return address && isLoopback(*address);
}

}  // namespace verdalin::ai
