#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>

#include "backend/keychain/credential_store.hpp"
#include "hub_address.hpp"

namespace verdalin::hub_client {

/// What one hub command lends the hub client while it runs.
struct HubContext {
  keychain::CredentialStore& credentials;
  HostResolver& resolver;
  std::filesystem::path registerPath;
  /// The largest answer body a hub call reads.
  std::size_t answerCap = 16 * 1024 * 1024;
  /// The whole exchange of one call, from connecting to the last byte.
  std::chrono::seconds requestTimeout{20};
};

}  // namespace verdalin::hub_client
