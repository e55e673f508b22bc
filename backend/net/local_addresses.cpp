#include "local_addresses.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "platform/core/ascii.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::net {

using platform::ErrorKind;
using platform::errorText;

namespace {

using Ipv6Bytes = std::array<unsigned char, 16>;

std::atomic<bool> loopbackAllowed{false};

struct Ipv4Range {
  std::uint32_t network;
  int prefix;
};

constexpr std::uint32_t ipv4(unsigned a, unsigned b, unsigned c, unsigned d) { return (a << 24) | (b << 16) | (c << 8) | d; }

constexpr std::array<Ipv4Range, 13> kLocalIpv4 = {{
    {ipv4(0, 0, 0, 0), 8},        // "this network"
    {ipv4(10, 0, 0, 0), 8},       // private
    {ipv4(100, 64, 0, 0), 10},    // shared address space (CGNAT; some cloud metadata)
    {ipv4(127, 0, 0, 0), 8},      // loopback
    {ipv4(169, 254, 0, 0), 16},   // link-local, cloud metadata at 169.254.169.254
    {ipv4(172, 16, 0, 0), 12},    // private
    {ipv4(192, 0, 0, 0), 24},     // protocol assignments
    {ipv4(192, 0, 2, 0), 24},     // documentation
    {ipv4(192, 168, 0, 0), 16},   // private
    {ipv4(198, 18, 0, 0), 15},    // benchmarking
    {ipv4(198, 51, 100, 0), 24},  // documentation
    {ipv4(203, 0, 113, 0), 24},   // documentation
    {ipv4(224, 0, 0, 0), 3},      // multicast, reserved and broadcast (224/4 and 240/4)
}};

constexpr std::array<Ipv4Range, 5> kOwnNetworkIpv4 = {{
    {ipv4(10, 0, 0, 0), 8},
    {ipv4(100, 64, 0, 0), 10},
    {ipv4(127, 0, 0, 0), 8},
    {ipv4(172, 16, 0, 0), 12},
    {ipv4(192, 168, 0, 0), 16},
}};

bool inAnyRange(std::uint32_t address, std::span<const Ipv4Range> ranges) {
  return std::ranges::any_of(ranges, [address](const Ipv4Range& range) {
    auto mask = range.prefix == 0 ? 0u : ~0u << (32 - range.prefix);
    return (address & mask) == (range.network & mask);
  });
}

bool isLocalIpv4(std::uint32_t address) {
  if (loopbackAllowed && (address >> 24) == 127) return false;
  return inAnyRange(address, kLocalIpv4);
}

std::uint32_t ipv4At(const Ipv6Bytes& bytes, std::size_t offset) {
  return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
         (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

bool startsWith(const Ipv6Bytes& bytes, std::initializer_list<unsigned char> prefix) {
  return std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

constexpr Ipv6Bytes kIpv6Loopback = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

bool isIpv4Mapped(const Ipv6Bytes& bytes) { return startsWith(bytes, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff}); }

bool isLocalIpv6(const Ipv6Bytes& bytes) {
  if (bytes == kIpv6Loopback) return !loopbackAllowed;
  // Forms that carry an IPv4 address are judged by that address.
  if (isIpv4Mapped(bytes)) return isLocalIpv4(ipv4At(bytes, 12));
  if (startsWith(bytes, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) return isLocalIpv4(ipv4At(bytes, 12));  // compatible, ::
  if (startsWith(bytes, {0, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0})) return isLocalIpv4(ipv4At(bytes, 12));  // NAT64
  if (startsWith(bytes, {0x20, 0x02})) return isLocalIpv4(ipv4At(bytes, 2));  // 6to4
  if ((bytes[0] & 0xfe) == 0xfc) return true;                                 // unique-local fc00::/7
  if (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80) return true;             // link-local fe80::/10
  if (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0xc0) return true;             // site-local fec0::/10
  if (bytes[0] == 0xff) return true;                                          // multicast
  if (startsWith(bytes, {0x20, 0x01, 0x0d, 0xb8})) return true;               // documentation
  return false;
}

std::string withoutBrackets(std::string_view host) {
  while (host.starts_with('[')) host.remove_prefix(1);
  while (host.ends_with(']')) host.remove_suffix(1);
  return platform::lowerAscii(host);
}

std::optional<bool> localIfAddress(const std::string& text) {
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return isLocalIpv4(ntohl(v4.s_addr));
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
    Ipv6Bytes bytes;
    std::memcpy(bytes.data(), &v6, bytes.size());
    return isLocalIpv6(bytes);
  }
  return std::nullopt;
}

Ipv6Bytes ipv6BytesOf(const sockaddr* address) {
  Ipv6Bytes bytes;
  std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, bytes.size());
  return bytes;
}

std::uint32_t ipv4Of(const sockaddr* address) {
  return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

struct AddressListFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

}  // namespace

bool is_local_ip(std::string_view address) { return localIfAddress(std::string(address)).value_or(false); }

bool isLocalSocketAddress(const sockaddr* address) {
  if (address->sa_family == AF_INET) return isLocalIpv4(ipv4Of(address));
  if (address->sa_family == AF_INET6) return isLocalIpv6(ipv6BytesOf(address));
  return true;
}

bool isOwnNetworkAddress(const sockaddr* address) {
  if (address->sa_family == AF_INET) return inAnyRange(ipv4Of(address), kOwnNetworkIpv4);
  if (address->sa_family != AF_INET6) return false;
  auto bytes = ipv6BytesOf(address);
  return bytes == kIpv6Loopback || (isIpv4Mapped(bytes) && inAnyRange(ipv4At(bytes, 12), kOwnNetworkIpv4));
}

bool is_local_host(std::string_view host) {
  auto name = withoutBrackets(host);
  if (name.empty()) return true;
  if (auto local = localIfAddress(name)) return *local;
  return name == "localhost" || name.ends_with(".localhost") || name.ends_with(".local") || name.ends_with(".internal");
}

namespace {

#ifdef VERDALIN_TEST_BUILD
std::mutex namesLock;
std::map<std::string, std::vector<std::string>, std::less<>> namesForTests;
#endif

/// The host's addresses as text; empty when the look-up fails.
std::vector<std::string> lookUp(const std::string& host, std::uint16_t port) {
#ifdef VERDALIN_TEST_BUILD
  {
    std::lock_guard lock(namesLock);
    if (auto known = namesForTests.find(host); known != namesForTests.end()) return known->second;
  }
#endif
  return lookUpHost(host, port).value_or(std::vector<std::string>{});
}

}  // namespace

std::expected<std::vector<std::string>, std::string> lookUpHost(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int code = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (code != 0)
    return std::unexpected(errorText(ErrorKind::Network, host + " cannot be found (" + gai_strerror(code) + ")"));
  std::unique_ptr<addrinfo, AddressListFree> owner(found);
  std::vector<std::string> addresses;
  for (auto* entry = found; entry; entry = entry->ai_next) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    const void* address = nullptr;
    if (entry->ai_family == AF_INET) address = &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
    if (entry->ai_family == AF_INET6) address = &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr;
    if (address && inet_ntop(entry->ai_family, address, text.data(), text.size())) addresses.emplace_back(text.data());
  }
  return addresses;
}

std::expected<std::vector<std::string>, std::string> publicAddresses(std::string_view host, std::uint16_t port) {
  auto refused = std::unexpected(std::string(kLocalAddressRefusal));
  if (is_local_host(host)) return refused;
  auto found = lookUp(withoutBrackets(host), port);
  if (found.empty()) return refused;
  std::vector<std::string> addresses;
  for (auto& address : found) {
    // One local address among public ones is enough to refuse the name.
    if (localIfAddress(address).value_or(true)) return refused;
    addresses.push_back(address.find(':') == std::string::npos ? address : "[" + address + "]");
  }
  return addresses;
}

#ifdef VERDALIN_TEST_BUILD
void setLoopbackAllowedForTests(bool allowed) { loopbackAllowed = allowed; }

void setNameForTests(const std::string& name, std::vector<std::string> addresses) {
  std::lock_guard lock(namesLock);
  if (addresses.empty()) namesForTests.erase(name);
  else namesForTests[name] = std::move(addresses);
}
#endif

}  // namespace verdalin::net
