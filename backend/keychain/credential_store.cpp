#include "credential_store.hpp"

#include <atomic>

#include "secret_service_store.hpp"

namespace verdalin::keychain {
namespace {

CredentialStore& desktopStore() {
  static SecretServiceStore store;
  return store;
}

#ifdef VERDALIN_TEST_BUILD
std::atomic<CredentialStore*> storeForTests{nullptr};
#endif

}  // namespace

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
void setCredentialStoreForTests(CredentialStore* store) { storeForTests = store; }
#endif

}  // namespace verdalin::keychain
