#pragma once
#include <expected>
#include <string>
#include <string_view>

namespace verdalin::keychain {

// The limits of the Windows Credential Manager hold in every store, so that what can be
// stored on one system can be stored on every other; each failure reads "keychain: ...".

/// The account as user name, at most 513 bytes, and with the service as target name
/// ("{account}.{service}"), at most 32,767 bytes.
std::expected<void, std::string> check_credential_account(std::string_view account);

/// The secret in the stored form there, UTF-16: at most 2,560 bytes, 1,280 code units.
std::expected<void, std::string> check_credential_secret(std::string_view secret);

}  // namespace verdalin::keychain
