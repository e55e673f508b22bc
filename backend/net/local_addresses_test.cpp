#include "local_addresses.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace verdalin::net {
namespace {

class LocalIp : public testing::TestWithParam<const char*> {};

TEST_P(LocalIp, IsRefused) {
  EXPECT_TRUE(is_local_ip(GetParam()));
  EXPECT_TRUE(is_local_host(std::string("[") + GetParam() + "]"));
  EXPECT_EQ(publicAddresses(GetParam(), 80), std::unexpected(std::string(kLocalAddressRefusal)));
}

INSTANTIATE_TEST_SUITE_P(
    EveryNonPublicRange, LocalIp,
    testing::Values("0.0.0.0", "0.1.2.3", "10.1.2.3", "100.64.0.1", "100.127.255.255", "100.100.100.200", "127.0.0.1",
                    "127.0.0.2", "169.254.169.254", "172.16.0.1", "172.31.255.255", "192.0.0.170", "192.168.0.1",
                    "198.18.0.1", "224.0.0.1", "239.255.255.250", "240.0.0.1", "255.255.255.255", "::", "::1",
                    "fc00::1", "fd12::1", "fd00:ec2::254", "fe80::1", "febf::1", "fec0::1", "ff02::1",
                    "::ffff:10.0.0.1", "::ffff:127.0.0.1", "::ffff:169.254.169.254", "::127.0.0.1",
                    "64:ff9b::a00:1", "2002:c0a8:0001::1", "2001:db8::1"));

TEST(LocalIp, PublicAddressesPass) {
  for (const char* address : {"8.8.8.8", "100.63.255.255", "100.128.0.1", "172.15.255.255", "172.32.0.1",
                              "192.169.0.1", "223.255.255.255", "2606:4700::1111", "::ffff:8.8.8.8", "2002:0808:0808::1"})
    EXPECT_FALSE(is_local_ip(address)) << address;
  EXPECT_FALSE(is_local_ip("example.org"));
}

TEST(LocalHost, RefusesLocalNamesInAnyCase) {
  for (const char* host : {"localhost", "LocalHost", "printer.localhost", "nas.LOCAL", "metadata.google.internal", ""})
    EXPECT_TRUE(is_local_host(host)) << host;
  for (const char* host : {"example.org", "localhost.example.org", "internal.example"})
    EXPECT_FALSE(is_local_host(host)) << host;
}

/// A name the hosts file gives a loopback address that the name rule does not catch.
std::optional<std::string> loopbackNameFromHosts() {
  std::ifstream hosts("/etc/hosts");
  for (std::string line; std::getline(hosts, line);) {
    std::istringstream words(line);
    std::string address, name;
    if (!(words >> address) || !address.starts_with("127.")) continue;
    while (words >> name)
      if (!name.starts_with("#") && !is_local_host(name)) return name;
  }
  return std::nullopt;
}

TEST(PublicAddresses, RefusesNamesThatResolveLocallyOrNotAtAll) {
  const auto refused = std::unexpected(std::string(kLocalAddressRefusal));
  EXPECT_EQ(publicAddresses("localhost.", 80), refused);
  EXPECT_EQ(publicAddresses("no-such-host.invalid", 80), refused);
  auto name = loopbackNameFromHosts();
  if (!name) GTEST_SKIP() << "no loopback name in /etc/hosts besides localhost";
  EXPECT_EQ(publicAddresses(*name, 80), refused) << *name;
}

#ifdef VERDALIN_TEST_BUILD
TEST(PublicAddresses, TestsMayOpenLoopbackAndNothingElse) {
  setLoopbackAllowedForTests(true);
  EXPECT_FALSE(is_local_ip("127.0.0.1"));
  EXPECT_FALSE(is_local_ip("::1"));
  EXPECT_TRUE(is_local_ip("10.0.0.1"));
  EXPECT_TRUE(is_local_host("localhost"));
  EXPECT_EQ(publicAddresses("127.0.0.1", 8080), std::vector<std::string>{"127.0.0.1"});
  setLoopbackAllowedForTests(false);
  EXPECT_TRUE(is_local_ip("127.0.0.1"));
}

TEST(PublicAddresses, OneLocalAddressRefusesTheName) {
  setNameForTests("mixed.example", {"93.184.215.14", "10.0.0.7"});
  setNameForTests("public.example", {"93.184.215.14", "2606:4700::1111"});
  EXPECT_EQ(publicAddresses("mixed.example", 443), std::unexpected(std::string(kLocalAddressRefusal)));
  EXPECT_EQ(publicAddresses("public.example", 443), (std::vector<std::string>{"93.184.215.14", "[2606:4700::1111]"}));
  setNameForTests("mixed.example", {});
  setNameForTests("public.example", {});
}
#endif

}  // namespace
}  // namespace verdalin::net
