#pragma once
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::keychain {

/// Secrets are filed under this service, the application's identifier.
inline constexpr std::string_view kCredentialService = "nl.verdalin.desktop";

/// Secrets (hub session tokens, AI keys) by account name. Failures read "keychain: {}"
/// with the store's own message. An account or a secret past the limits of
/// credential_limits.hpp is refused before the store is asked.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  /// The secret, or nothing when the account has no entry.
  std::expected<std::optional<std::string>, std::string> get(std::string_view account);
  /// Stores the secret, replacing an earlier one.
  std::expected<void, std::string> set(std::string_view account, std::string_view secret);
  /// Removes the entry; an account without one is no failure.
  std::expected<void, std::string> remove(std::string_view account);

 private:
  // What each store does once the limits let a call through.
  virtual std::expected<std::optional<std::string>, std::string> lookUp(std::string_view account) = 0;
  virtual std::expected<void, std::string> store(std::string_view account, std::string_view secret) = 0;
  virtual std::expected<void, std::string> erase(std::string_view account) = 0;
};

/// The store commands use: the desktop's Secret Service (never a file).
CredentialStore& credentialStore();

std::expected<std::optional<std::string>, std::string> credential_get(std::string_view account);
std::expected<void, std::string> credential_set(std::string_view account, std::string_view secret);
std::expected<void, std::string> credential_delete(std::string_view account);

#ifdef VERDALIN_TEST_BUILD
/// Puts another store in the place of the desktop's (nullptr: the desktop's again).
void setCredentialStoreForTests(CredentialStore* store);
#endif

}  // namespace verdalin::keychain
