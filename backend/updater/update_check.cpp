#include "update_check.hpp"

#include "backend/net/web_address.hpp"
#include "release_fetch.hpp"

namespace verdalin::updater {

std::string update_base() { return VERDALIN_UPDATE_BASE; }

std::string running_version() { return VERDALIN_VERSION; }

std::expected<std::string, std::string> fetch_manifest(const std::string& channel) {
  std::string body;
  auto limit = manifestTimeLimit.get();
  auto fetched = fetch_release_file(
      manifest_url(update_base(), channel), {limit, limit, kManifestCap},
      [&body](std::string_view piece, std::optional<std::uint64_t>) { return body.append(piece), true; },
      "update server");
  if (!fetched) return std::unexpected(fetched.error());
  return body;
}

std::expected<std::optional<UpdateInfo>, std::string> read_release(const std::string& channel) {
  auto body = fetch_manifest(channel);
  if (!body) return std::unexpected(body.error());
  return evaluate_manifest(*body, running_version());
}

std::expected<platform::Json, std::string> check_update(const std::string& channel, const std::optional<std::string>&) {
  auto release = read_release(channel);
  if (!release) return std::unexpected(release.error());
  return updateInfoJson(*release);
}

#ifdef VERDALIN_TEST_BUILD
void routeUpdateBaseForTests(std::string hostAndPort, std::string caFile) {
  auto base = net::WebAddress::parse(update_base());
  if (base) setUpdateRouteForTests(base->host(), std::move(hostAndPort), std::move(caFile));
}
#endif

}  // namespace verdalin::updater
