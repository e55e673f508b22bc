#include "error_kind.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace verdalin::platform {
namespace {

// The words the page reads as kinds: the text before the first colon of an error.
constexpr std::pair<ErrorKind, std::string_view> kWords[] = {
    {ErrorKind::Refused, "refused"},
    {ErrorKind::HostRefused, "host_refused"},
    {ErrorKind::Network, "network"},
    {ErrorKind::Timeout, "timeout"},
    {ErrorKind::Offline, "offline"},
    {ErrorKind::TooLarge, "too_large"},
    {ErrorKind::Redirect, "redirect"},
    {ErrorKind::NotRegistered, "not_registered"},
    {ErrorKind::Keychain, "keychain"},
    {ErrorKind::HubServer, "hub_server"},
    {ErrorKind::Cancelled, "cancelled"},
    {ErrorKind::File, "file"},
    {ErrorKind::Hash, "hash"},
    {ErrorKind::Map, "map"},
    {ErrorKind::TileJson, "tilejson"},
    {ErrorKind::Tile, "tile"},
    {ErrorKind::OnlineMap, "online map"},
    {ErrorKind::Gazetteer, "gazetteer"},
    {ErrorKind::BadQuery, "bad_query"},
    {ErrorKind::NoKey, "no_key"},
    {ErrorKind::BadRequest, "bad_request"},
    {ErrorKind::BadResponse, "bad_response"},
    {ErrorKind::CliMissing, "cli_missing"},
    {ErrorKind::CliLogin, "cli_login"},
    {ErrorKind::RateLimit, "rate_limit"},
    {ErrorKind::Server, "server"},
};

TEST(ErrorKind, EachKindHasItsWord) {
  for (const auto& [kind, word] : kWords)
    EXPECT_EQ(errorText(kind, "the detail"), std::string(word) + ": the detail") << word;
}

TEST(ErrorKind, TheTableHoldsEveryKindOnce) {
  std::set<ErrorKind> kinds;
  for (const auto& [kind, word] : kWords) EXPECT_TRUE(kinds.insert(kind).second) << word;
  EXPECT_EQ(kinds.size(), static_cast<std::size_t>(ErrorKind::Server) + 1);
}

TEST(ErrorKind, TheDetailFollowsTheColonAndOneBlankAsItStands) {
  EXPECT_EQ(errorText(ErrorKind::Network, ""), "network: ");
  EXPECT_EQ(errorText(ErrorKind::Refused, "path /x: not allowed"), "refused: path /x: not allowed");
  EXPECT_EQ(errorText(ErrorKind::File, std::string_view("a\0b", 3)), std::string("file: a\0b", 9));
}

}  // namespace
}  // namespace verdalin::platform
