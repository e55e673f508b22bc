#include "hub_address.hpp"

#include <arpa/inet.h>

#include "backend/net/local_addresses.hpp"
#include "backend/net/unicode_text.hpp"
#include "platform/core/ascii.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::hub_client {

using platform::ErrorKind;
using platform::errorText;

namespace {

std::string pathNotAllowed(std::string_view path) {
  return errorText(ErrorKind::Refused, "path " + std::string(path) + " is not allowed");
}
std::string pathLeavesHub(std::string_view path) {
  return errorText(ErrorKind::Refused, "path " + std::string(path) + " leaves the hub");
}

/// Control characters and the white space the URL parser would drop or split on.
bool isRefusedCharacter(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || net::isWhiteSpace(c);
}

/// A segment that a server may take for "." or "..", however its dots are encoded.
bool isDotSegment(std::string_view segment) {
  auto lower = platform::lowerAscii(segment);
  std::string dots;
  for (std::size_t at = 0; at < lower.size();) {
    if (lower[at] == '.') {
      dots += '.';
      ++at;
    } else if (lower.compare(at, 3, "%2e") == 0) {
      dots += '.';
      at += 3;
    } else {
      return false;
    }
  }
  return dots == "." || dots == "..";
}

bool hasDotSegment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (isDotSegment(path.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

std::string bareHost(std::string host) {
  while (!host.empty() && host.front() == '[') host.erase(0, 1);
  while (!host.empty() && host.back() == ']') host.pop_back();
  return host;
}

std::optional<CheckedAddress> socketAddress(const std::string& ip, std::uint16_t port) {
  CheckedAddress checked;
  checked.ip = ip;
  checked.port = port;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&checked.socket);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&checked.socket);
  if (inet_pton(AF_INET, ip.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    return checked;
  }
  if (inet_pton(AF_INET6, ip.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    return checked;
  }
  return std::nullopt;
}

}  // namespace

std::expected<std::vector<std::string>, std::string> SystemHostResolver::resolve(const std::string& host,
                                                                                 std::uint16_t port) {
  return net::lookUpHost(host, port);
}

std::expected<WebAddress, std::string> parse_hub_address(std::string_view text) {
  auto trimmed = net::trimWhiteSpace(text);
  auto address = WebAddress::parse(trimmed);
  if (!address || !net::schemeOf(trimmed))
    return std::unexpected(errorText(ErrorKind::Refused, "that is not a web address"));
  auto scheme = address->scheme();
  if (scheme != "https" && scheme != "http")
    return std::unexpected(
        errorText(ErrorKind::Refused, "a hub address starts with https:// (or http:// in your own network)"));
  if (address->host().empty()) return std::unexpected(errorText(ErrorKind::Refused, "the address has no host"));
  if (address->hasUserInfo())
    return std::unexpected(errorText(ErrorKind::Refused, "the address may not contain a user name or password"));
  // The parser drops an empty query or fragment, which the user still typed.
  if (trimmed.find_first_of("?#") != std::string_view::npos)
    return std::unexpected(errorText(ErrorKind::Refused, "the address may not contain ? or #"));
  auto path = address->path();
  auto base = path.ends_with('/') ? std::move(address) : address->resolve(path + "/");
  if (base) base = WebAddress::parse(base->textWithoutDefaultPort());
  if (!base) return std::unexpected(errorText(ErrorKind::Refused, "that is not a web address"));
  return base;
}

std::expected<void, std::string> check_api_path(std::string_view path) {
  auto refused = std::unexpected(pathNotAllowed(path));
  if (!path.starts_with("/v1/")) return refused;
  if (path.find("..") != std::string_view::npos || path.find("//") != std::string_view::npos) return refused;
  if (path.find_first_of("#?@\\") != std::string_view::npos) return refused;
  auto decoded = net::decodeUtf8(path);
  if (!decoded) return refused;
  for (char32_t c : *decoded)
    if (isRefusedCharacter(c)) return refused;
  return {};
}

std::expected<WebAddress, std::string> join_hub_path(const WebAddress& hub, std::string_view path,
                                                     const QueryPairs& query) {
  if (auto allowed = check_api_path(path); !allowed) return std::unexpected(allowed.error());
  auto joined = hub.resolve(path.substr(1));
  if (!joined) return std::unexpected(pathNotAllowed(path));
  bool sameOrigin = joined->scheme() == hub.scheme() && joined->host() == hub.host() && joined->port() == hub.port();
  auto joinedPath = joined->path();
  if (!sameOrigin || !joinedPath.starts_with(hub.path() + "v1/") || hasDotSegment(joinedPath))
    return std::unexpected(pathLeavesHub(path));
  if (query.empty()) return joined;
  auto withQuery = joined->withQuery(formEncode(query));
  if (!withQuery) return std::unexpected(pathNotAllowed(path));
  return withQuery;
}

std::expected<std::vector<CheckedAddress>, std::string> resolve_hub_addresses(const WebAddress& address,
                                                                              HostResolver& resolver) {
  auto scheme = address.scheme();
  if (!address.explicitPort() && scheme != "https" && scheme != "http")
    return std::unexpected(errorText(ErrorKind::Refused, "unknown port"));
  auto port = address.port();
  auto host = bareHost(address.host());
  if (host.empty()) return std::unexpected(errorText(ErrorKind::Refused, "the address has no host"));
  std::vector<std::string> ips;
  if (socketAddress(host, port)) {
    ips.push_back(host);
  } else {
    auto found = resolver.resolve(host, port);
    if (!found) return std::unexpected(found.error());
    if (found->empty()) return std::unexpected(errorText(ErrorKind::Network, host + " cannot be found"));
    ips = std::move(*found);
  }
  std::vector<CheckedAddress> checked;
  for (const auto& ip : ips) {
    auto socket = socketAddress(ip, port);
    if (!socket) return std::unexpected(errorText(ErrorKind::Network, host + " cannot be found"));
    checked.push_back(*socket);
  }
  if (scheme == "http") {
    for (const auto& one : checked)
      if (!is_own_network(one))
        return std::unexpected(errorText(ErrorKind::Refused, "http:// is only allowed inside your own network; " +
                                                                 host + " is a public address, use https://"));
  } else if (scheme != "https") {
    return std::unexpected(errorText(ErrorKind::Refused, "a hub address starts with https://"));
  }
  return checked;
}

bool is_own_network(const CheckedAddress& address) {
  return net::isOwnNetworkAddress(reinterpret_cast<const sockaddr*>(&address.socket));
}

}  // namespace verdalin::hub_client
