#pragma once
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr;

namespace verdalin::net {

/// The refusal of an address a link preview may not reach.
inline constexpr std::string_view kLocalAddressRefusal = "local addresses cannot be checked";

/// True for an address that is not on the public internet: this host, private,
/// shared (CGNAT), link-local and unique-local networks (cloud metadata services
/// live there), multicast, broadcast and reserved ranges, also when written as an
/// IPv6 form that carries one of them (mapped, compatible, NAT64, 6to4).
/// Text that is not an IP address is not local by this rule.
bool is_local_ip(std::string_view address);

/// The same rule for the address a socket is about to connect to.
bool isLocalSocketAddress(const sockaddr* address);

/// True for an address inside a home or office network: loopback, private and shared
/// (CGNAT) blocks, also as IPv4-mapped IPv6. Narrower than the local rule: link-local,
/// multicast and the like are no one's own network.
bool isOwnNetworkAddress(const sockaddr* address);

/// A host is local by its text alone: a local address (brackets allowed), or
/// "localhost" and names ending in ".localhost", ".local" or ".internal".
bool is_local_host(std::string_view host);

/// Looks the host up and answers its addresses (IPv6 in brackets) when every one is
/// public; a host that is local by its text, does not resolve or has any local
/// address is refused with `kLocalAddressRefusal`.
std::expected<std::vector<std::string>, std::string> publicAddresses(std::string_view host, std::uint16_t port);

/// The host's addresses as text (IPv6 without brackets), as the system resolver
/// answers now: nothing is cached.
std::expected<std::vector<std::string>, std::string> lookUpHost(const std::string& host, std::uint16_t port);

#ifdef VERDALIN_TEST_BUILD
/// Lets 127.0.0.0/8 and ::1 through, so tests can serve pages on loopback.
void setLoopbackAllowedForTests(bool allowed);

/// Makes the look-up answer these addresses for `name` (none: back to the system resolver).
void setNameForTests(const std::string& name, std::vector<std::string> addresses);
#endif

}  // namespace verdalin::net
