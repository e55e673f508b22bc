/*
 * Puts the size checks in front of every credential store: the public get, set and remove check
 * first and only then call the private virtual that does the work. The credential_ functions go
 * through credentialStore(), which picks the desktop's store or, in test builds, the one put in
 * its place.
 */
#include "credential_store.hpp"

#include <atomic>

#include "credential_limits.hpp"
#include "secret_service_store.hpp"

namespace verdalin::keychain {
namespace {

// Built on first use, so a run that always has a replacement never creates it.
CredentialStore& desktopStore() {
  static SecretServiceStore store;
  return store;
}

#ifdef VERDALIN_TEST_BUILD
// Not owned. Atomic, because a test may swap it while other threads load it.
std::atomic<CredentialStore*> storeForTests{nullptr};
#endif

}  // namespace

std::expected<std::optional<std::string>, std::string> CredentialStore::get(std::string_view account) {
  if (auto fits = check_credential_account(account); !fits) return std::unexpected(fits.error());
  return lookUp(account);
}

std::expected<void, std::string> CredentialStore::set(std::string_view account, std::string_view secret) {
  if (auto fits = check_credential_account(account); !fits) return std::unexpected(fits.error());
  // Both checks come before the write, so a refusal leaves an earlier secret as it was.
  if (auto fits = check_credential_secret(secret); !fits) return std::unexpected(fits.error());
  return store(account, secret);
}

std::expected<void, std::string> CredentialStore::remove(std::string_view account) {
  if (auto fits = check_credential_account(account); !fits) return std::unexpected(fits.error());
  return erase(account);
}

CredentialStore& credentialStore() {
#ifdef VERDALIN_TEST_BUILD
  if (auto* replaced = storeForTests.load()) return *replaced;
#endif
  return desktopStore();
}

std::expected<std::optional<std::string>, std::string> credential_get(std::string_view account) {
  return credentialStore().get(account);
}

std::expected<void, std::string> credential_set(std::string_view account, std::string_view secret) {
  return credentialStore().set(account, secret);
}

std::expected<void, std::string> credential_delete(std::string_view account) {
  return credentialStore().remove(account);
}

#ifdef VERDALIN_TEST_BUILD
// The caller must pass nullptr before its store is destroyed, as MemoryCredentialStore does in its
// destructor.
void setCredentialStoreForTests(CredentialStore* store) { storeForTests = store; }
#endif

}  // namespace verdalin::keychain
