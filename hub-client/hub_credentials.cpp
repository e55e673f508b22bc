#include "hub_credentials.hpp"

#include "hub_register.hpp"

namespace verdalin::hub_client {

std::string hub_credential_key(std::string_view hubId, std::string_view userId) {
  return "hub:" + std::string(hubId) + ":" + std::string(userId);
}

std::expected<std::optional<std::string>, std::string> read_hub_token(const HubContext& context,
                                                                      std::string_view hubId, const HubEntry& entry) {
  if (!entry.user) return std::optional<std::string>{};
  return context.credentials.get(hub_credential_key(hubId, entry.user->id));
}

}  // namespace verdalin::hub_client
