#pragma once
#include <map>
#include <mutex>

#include "platform/core/plugin.hpp"

namespace verdalin::platform {

/// Key-value store files in the application data folder. Every call names its
/// `store` (a file name such as "settings.json"); changes are written through at once.
/// Commands: `get`, `set`, `has`, `delete`, `keys`, `values`, `entries`, `length`, `clear`.
class StorePlugin final : public Plugin {
 public:
  std::string_view name() const override { return "store"; }
  void handle(const PluginCall& call, Responder respond) override;

 private:
  std::mutex lock_;
};

/// A store name is a plain file name ending in ".json": letters, digits, ".", "_", "-".
bool isStoreName(std::string_view name);

}  // namespace verdalin::platform
