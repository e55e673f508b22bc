/*
 * Carries out the three store operations with blocking libsecret calls, finding each item by its
 * service and account attributes. Each operation copies its views into strings, passes an error
 * slot and judges the outcome by that slot, since an empty result can also mean that there is no
 * entry.
 */
#include "secret_service_store.hpp"

#include <libsecret/secret.h>

#include <cstring>
#include <memory>

#include "platform/core/error_kind.hpp"

namespace verdalin::keychain {

using platform::ErrorKind;
using platform::errorText;

namespace {

// The attribute names here must match those passed in the calls below. The value is static, so the
// returned pointer stays valid.
const SecretSchema* schema() {
  // The generic schema's name is not matched, so items stay found whatever tool wrote them.
  static const SecretSchema value = {
      "org.freedesktop.Secret.Generic",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &value;
}

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
// Memory from the nonpageable lookup must go back through secret_password_free, which also wipes
// it.
struct SecretFree {
  void operator()(gchar* secret) const { secret_password_free(secret); }
};

// Takes ownership of the error and frees it on return, so callers must not touch it afterwards.
std::string failure(GError* raw) {
  std::unique_ptr<GError, ErrorFree> error(raw);
  return errorText(ErrorKind::Keychain, error && error->message ? error->message : "the credential store failed");
}

}  // namespace

std::expected<std::optional<std::string>, std::string> SecretServiceStore::lookUp(std::string_view account) {
  // A string_view need not end in a null byte, which the C call requires.
  std::string name(account);
  GError* error = nullptr;
  std::unique_ptr<gchar, SecretFree> secret(secret_password_lookup_nonpageable_sync(
      schema(), nullptr, &error, "service", kCredentialService.data(), "account", name.c_str(), nullptr));
  // Checked before the null secret, because a failed lookup returns null too and would otherwise
  // pass for a missing entry.
  if (error) return std::unexpected(failure(error));
  if (!secret) return std::optional<std::string>{};
  return std::optional<std::string>(secret.get());
}

std::expected<void, std::string> SecretServiceStore::store(std::string_view account, std::string_view secret) {
  std::string name(account);
  std::string value(secret);
  // The label is what keyring tools show; lookups go by the attributes.
  std::string label = "Verdalin (" + name + ")";
  GError* error = nullptr;
  secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                             "service", kCredentialService.data(), "account", name.c_str(), nullptr);
  // Wipes the copy before the error check, so it happens on both paths. The compiler may not drop
  // explicit_bzero as it could a plain memset.
  explicit_bzero(value.data(), value.size());
  if (error) return std::unexpected(failure(error));
  return {};
}

std::expected<void, std::string> SecretServiceStore::erase(std::string_view account) {
  std::string name(account);
  GError* error = nullptr;
  // FALSE without an error means there was nothing to remove.
  secret_password_clear_sync(schema(), nullptr, &error, "service", kCredentialService.data(), "account", name.c_str(),
                             nullptr);
  if (error) return std::unexpected(failure(error));
  return {};
}

}  // namespace verdalin::keychain
