#pragma once
#include <map>

#include "hub_address.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::hub_client {

/// Answers fixed addresses per name and counts the lookups.
class FakeHostResolver final : public HostResolver {
 public:
  std::map<std::string, std::expected<std::vector<std::string>, std::string>> names;
  int lookups = 0;

  std::expected<std::vector<std::string>, std::string> resolve(const std::string& host, std::uint16_t) override {
    ++lookups;
    auto found = names.find(host);
    if (found == names.end())
      return std::unexpected(errorText(platform::ErrorKind::Network, host + " cannot be found (unknown name)"));
    return found->second;
  }
};

}  // namespace verdalin::hub_client
