/*
 * Turns a hub id, a tree id and a file name into a MediaTarget. Each step runs after the one
 * before succeeded, and the first error is returned as it came, except that a register entry whose
 * address cannot be parsed is reported as a damaged register.
 */
#include "media_target.hpp"

#include "hub_credentials.hpp"
#include "hub_register.hpp"
#include "media_checks.hpp"

namespace verdalin::hub_client {

std::expected<MediaTarget, std::string> media_url(const HubContext& context, const std::string& hubId,
                                                  const std::string& treeId, const std::string& fileName) {
  // Both names are put into the path below as they are, so they are checked first.
  if (!hub_tree_id_allowed(treeId) || !media_name_allowed(fileName))
    return std::unexpected(std::string(kMediaNameRefused));
  auto entry = register_entry(context.registerPath, hubId);
  if (!entry) return std::unexpected(entry.error());
  auto token = read_hub_token(context, hubId, *entry);
  if (!token) return std::unexpected(token.error());
  auto hub = WebAddress::parse(entry->url);
  if (!hub) return std::unexpected(std::string(kRegisterDamaged));
  auto url = join_hub_path(*hub, "/v1/trees/" + treeId + "/media/" + fileName, {});
  if (!url) return std::unexpected(url.error());
  auto addresses = resolve_hub_addresses(*url, context.resolver);
  if (!addresses) return std::unexpected(addresses.error());
  return MediaTarget{std::move(*url), std::move(*addresses), std::move(*token)};
}

}  // namespace verdalin::hub_client
