#include "media_client.hpp"

#include <gtest/gtest.h>

#include "backend/net/stand_in_proxy.hpp"
#include "backend/net/stand_in_server.hpp"
#include "fake_host_resolver.hpp"

namespace verdalin::hub_client {
namespace {

TEST(MediaClient, GoesStraightToTheCheckedAddressWhateverProxyTheEnvironmentNames) {
  std::string stored;
  net::HttpStandIn hub;
  hub.server().Get("/v1/trees/t1/media/a.jpg",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("picture", "image/jpeg"); });
  hub.server().Put("/v1/trees/t1/media/a.jpg", [&](const httplib::Request& req, httplib::Response& res) {
    stored = req.body;
    res.status = 201;
  });
  hub.start();
  net::StandInProxy proxy;
  FakeHostResolver resolver;
  resolver.names["hub.test"] = std::vector<std::string>{"127.0.0.1"};
  auto url = WebAddress::parse("http://hub.test:" + std::to_string(hub.port()) + "/v1/trees/t1/media/a.jpg");
  ASSERT_TRUE(url);
  auto addresses = resolve_hub_addresses(*url, resolver);
  ASSERT_TRUE(addresses) << addresses.error();
  // The text is copied here because the next line moves url into the target, and both requests
  // still need it.
  std::string address = url->text();
  MediaTarget target{std::move(*url), *addresses, std::nullopt};
  MediaClient client(target);

  ShortAnswer downloaded;
  auto download = client.get(address, {}, downloaded);
  ASSERT_FALSE(download.failure) << download.failure->text;
  ASSERT_TRUE(download.head);
  EXPECT_EQ(download.head->status, 200);
  EXPECT_EQ(downloaded.text(std::nullopt), "picture");

  std::string body = "upload";
  // Hands out what fits and erases it from body, so the next call goes on with the rest: with room
  // for 4 bytes the calls give "uplo", then "ad", then 0 for the end.
  BodySource source = [&](char* buffer, std::size_t room) -> std::optional<std::size_t> {
    std::size_t count = std::min(room, body.size());
    std::copy_n(body.data(), count, buffer);
    body.erase(0, count);
    return count;
  };
  ShortAnswer uploaded;
  auto upload = client.put(address, {}, body.size(), source, uploaded);
  ASSERT_FALSE(upload.failure) << upload.failure->text;
  ASSERT_TRUE(upload.head);
  EXPECT_EQ(upload.head->status, 201);
  EXPECT_EQ(stored, "upload");

  EXPECT_EQ(proxy.used(), 0);
}

}  // namespace
}  // namespace verdalin::hub_client
