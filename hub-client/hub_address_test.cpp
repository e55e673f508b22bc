#include "hub_address.hpp"

#include <gtest/gtest.h>

#include "fake_host_resolver.hpp"

namespace verdalin::hub_client {
namespace {

std::string parsed(std::string_view text) {
  auto address = parse_hub_address(text);
  return address ? address->text() : address.error();
}

TEST(HubAddress, NormalisesOrRefusesWhatTheUserTyped) {
  struct Case {
    std::string typed, expected;
  } cases[] = {
      {" HTTPS://203.0.113.5:443/base \xC2\xA0", "https://203.0.113.5/base/"},
      {"https://203.0.113.5", "https://203.0.113.5/"},
      {"https://Hub.Example.org/a/../b/", "https://hub.example.org/b/"},
      {"http://192.168.1.20:8080", "http://192.168.1.20:8080/"},
      {"203.0.113.5", "refused: that is not a web address"},
      {"", "refused: that is not a web address"},
      {"ftp://203.0.113.5/", "refused: a hub address starts with https:// (or http:// in your own network)"},
      {"https://user@203.0.113.5/", "refused: the address may not contain a user name or password"},
      {"https://:secret@203.0.113.5/", "refused: the address may not contain a user name or password"},
      {"https://203.0.113.5/?", "refused: the address may not contain ? or #"},
      {"https://203.0.113.5/#top", "refused: the address may not contain ? or #"},
      {"https://203.0.113.5/x?a=1", "refused: the address may not contain ? or #"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.typed), c.expected) << c.typed;
}

TEST(HubAddress, ApiPathsStayBelowV1) {
  for (std::string path : {"/v1/trees", "/v1/trees/abc/media/x.jpg", "/v1/caf\xC3\xA9", "/v1/a%20b"})
    EXPECT_TRUE(check_api_path(path)) << path;
  for (std::string path : {"/v1", "/v2/trees", "/V1/trees", "v1/trees", "/v1/../x", "/v1//x", "/v1/x?y=1", "/v1/x#y",
                           "/v1/a@b", "/v1/a b", "/v1/a\tb", "/v1/a\xC2\xA0" "b", "/v1/a\\b", "/v1/a\nb",
                           "/v1/a\xC2\x85", "/v1/\xE3\x80\x80", "/v1/\xFF"}) {
    auto checked = check_api_path(path);
    ASSERT_FALSE(checked) << path;
    EXPECT_EQ(checked.error(), "refused: path " + path + " is not allowed");
  }
}

TEST(HubAddress, JoinsBelowTheHubsBaseAndNeverLeavesIt) {
  auto root = parse_hub_address("https://203.0.113.5").value();
  auto based = parse_hub_address("https://203.0.113.5/hub").value();
  EXPECT_EQ(join_hub_path(root, "/v1/trees", {})->text(), "https://203.0.113.5/v1/trees");
  EXPECT_EQ(join_hub_path(based, "/v1/trees", {})->text(), "https://203.0.113.5/hub/v1/trees");
  EXPECT_EQ(join_hub_path(based, "/v1/trees", {{"after", "12"}, {"q", "a b&c"}, {"e", ""}})->text(),
            "https://203.0.113.5/hub/v1/trees?after=12&q=a+b%26c&e=");
  for (std::string path : {"/v1/%2e%2e/admin", "/v1/%2E%2e/x", "/v1/.%2E/x", "/v1/%2e/x"}) {
    auto joined = join_hub_path(based, path, {});
    ASSERT_FALSE(joined) << path;
    EXPECT_EQ(joined.error(), "refused: path " + path + " leaves the hub");
  }
  EXPECT_EQ(join_hub_path(root, "/v1/../admin", {}).error(), "refused: path /v1/../admin is not allowed");
}

TEST(HubAddress, EncodesQueryPairsAsAForm) {
  EXPECT_EQ(formEncode({{"a*-._~", "\xC3\xA9/+="}}), "a*-._%7E=%C3%A9%2F%2B%3D");
  EXPECT_EQ(formEncode({{"x", "1"}, {"x", "2"}}), "x=1&x=2");
  EXPECT_EQ(formEncode({}), "");
}

TEST(HubAddress, OwnNetworkIsOnlyThePrivateSharedAndLoopbackBlocks) {
  struct Case {
    std::string ip;
    bool own;
  } cases[] = {
      {"100.63.255.255", false}, {"100.64.0.0", true},     {"100.127.255.255", true}, {"100.128.0.0", false},
      {"172.15.255.255", false}, {"172.16.0.0", true},     {"172.31.255.255", true},  {"172.32.0.0", false},
      {"169.254.1.1", false},    {"127.255.255.255", true}, {"10.1.2.3", true},       {"192.168.0.1", true},
      {"0.0.0.0", false},        {"8.8.8.8", false},       {"::1", true},             {"fd00::1", false},
      {"fe80::1", false},        {"::ffff:192.168.0.1", true}, {"::ffff:203.0.113.5", false},
      {"::10.0.0.7", false},     {"::", false},
  };
  FakeHostResolver resolver;
  for (const auto& c : cases) {
    resolver.names["host.test"] = std::vector<std::string>{c.ip};
    auto address = WebAddress::parse("https://host.test/").value();
    auto checked = resolve_hub_addresses(address, resolver);
    ASSERT_TRUE(checked) << c.ip;
    EXPECT_EQ(is_own_network(checked->front()), c.own) << c.ip;
  }
}

TEST(HubAddress, PlainHttpOnlyWhenEveryAddressIsInTheOwnNetwork) {
  FakeHostResolver resolver;
  resolver.names["mixed.test"] = std::vector<std::string>{"192.168.1.2", "203.0.113.9"};
  resolver.names["home.test"] = std::vector<std::string>{"10.0.0.2", "::1"};
  resolver.names["empty.test"] = std::vector<std::string>{};
  auto check = [&](std::string url) {
    auto checked = resolve_hub_addresses(WebAddress::parse(url).value(), resolver);
    if (!checked) return checked.error();
    std::string out;
    for (auto& one : *checked) out += one.ip + ":" + std::to_string(one.port) + " ";
    return out;
  };
  EXPECT_EQ(check("http://203.0.113.5/"),
            "refused: http:// is only allowed inside your own network; 203.0.113.5 is a public address, use https://");
  EXPECT_EQ(check("http://[2001:db8::1]/"),
            "refused: http:// is only allowed inside your own network; 2001:db8::1 is a public address, use https://");
  EXPECT_EQ(check("http://mixed.test/"),
            "refused: http:// is only allowed inside your own network; mixed.test is a public address, use https://");
  EXPECT_EQ(check("https://mixed.test/"), "192.168.1.2:443 203.0.113.9:443 ");
  EXPECT_EQ(check("http://home.test:8080/"), "10.0.0.2:8080 ::1:8080 ");
  EXPECT_EQ(check("http://192.168.1.20:8080/"), "192.168.1.20:8080 ");
  EXPECT_EQ(check("http://[::1]:8080/"), "::1:8080 ");
  EXPECT_EQ(check("http://[::ffff:10.0.0.7]/"), "::ffff:10.0.0.7:80 ");
  EXPECT_EQ(check("http://empty.test/"), "network: empty.test cannot be found");
  EXPECT_EQ(check("http://nowhere.test/"), "network: nowhere.test cannot be found (unknown name)");
  EXPECT_EQ(check("gopher://203.0.113.5/"), "refused: unknown port");
  EXPECT_EQ(check("gopher://203.0.113.5:70/"), "refused: a hub address starts with https://");
}

TEST(HubAddress, LiteralHostsAreNotLookedUp) {
  FakeHostResolver resolver;
  (void)resolve_hub_addresses(WebAddress::parse("https://203.0.113.5/").value(), resolver);
  (void)resolve_hub_addresses(WebAddress::parse("https://[2001:db8::1]/").value(), resolver);
  EXPECT_EQ(resolver.lookups, 0);
}

}  // namespace
}  // namespace verdalin::hub_client
