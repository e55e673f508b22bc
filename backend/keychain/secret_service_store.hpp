#pragma once
#include "credential_store.hpp"

namespace verdalin::keychain {

/// The desktop's Secret Service (GNOME Keyring, KWallet) through libsecret, in its
/// default collection. Items carry the attributes "service" and "account".
class SecretServiceStore final : public CredentialStore {
 private:
  std::expected<std::optional<std::string>, std::string> lookUp(std::string_view account) override;
  std::expected<void, std::string> store(std::string_view account, std::string_view secret) override;
  std::expected<void, std::string> erase(std::string_view account) override;
};

}  // namespace verdalin::keychain
