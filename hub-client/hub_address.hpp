#pragma once
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/net/form_encoding.hpp"
#include "backend/net/web_address.hpp"

namespace verdalin::hub_client {

using net::WebAddress;

/// Name and value pairs of a query, in the order they go out.
using QueryPairs = std::vector<std::pair<std::string, std::string>>;

/// One IP address of a host, IPv4 or IPv6, with the port a connection uses.
struct CheckedAddress {
  sockaddr_storage socket{};
  /// The address as text, IPv6 without brackets.
  std::string ip;
  std::uint16_t port = 0;
};

/// Looks up the IP addresses (as text) of a host name, never of an IP literal.
class HostResolver {
 public:
  virtual ~HostResolver() = default;
  virtual std::expected<std::vector<std::string>, std::string> resolve(const std::string& host,
                                                                       std::uint16_t port) = 0;
};

/// Asks the operating system on every call; nothing is cached, so an address change of
/// a hub is checked at its next request.
class SystemHostResolver final : public HostResolver {
 public:
  std::expected<std::vector<std::string>, std::string> resolve(const std::string& host,
                                                               std::uint16_t port) override;
};

/// The address the user typed, as a hub's base: https or http, a host, no user info,
/// no query or fragment, a path ending in "/".
std::expected<WebAddress, std::string> parse_hub_address(std::string_view text);

/// An API path stays below "/v1/" and holds nothing that could lead elsewhere.
std::expected<void, std::string> check_api_path(std::string_view path);

/// The address of one call: the path below the hub's base, the query form-encoded.
std::expected<WebAddress, std::string> join_hub_path(const WebAddress& hub, std::string_view path,
                                                     const QueryPairs& query);

/// The addresses the host has now, which a request may connect to; http only when every
/// one lies inside the user's own network.
std::expected<std::vector<CheckedAddress>, std::string> resolve_hub_addresses(const WebAddress& address,
                                                                              HostResolver& resolver);

/// The private, shared and loopback blocks a home or office network uses.
bool is_own_network(const CheckedAddress& address);

using net::formEncode;

}  // namespace verdalin::hub_client
