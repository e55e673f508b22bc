#pragma once
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub_context.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::hub_client {

struct HubUser {
  std::string id;
  std::string username;
  bool operator==(const HubUser&) const = default;
};

struct HubEntry {
  /// The normalised hub address, ending in "/".
  std::string url;
  std::string name;
  std::optional<HubUser> user;
  bool operator==(const HubEntry&) const = default;
};

/// Hub id to entry, in ascending byte order of the ids.
using HubRegister = std::map<std::string, HubEntry>;

struct HubAddressCheck {
  std::string url;
  std::optional<std::string> existing;
};

struct HubListEntry {
  std::string hubId;
  std::string url;
  std::string name;
  bool linked = false;
  std::optional<HubUser> user;
};

inline constexpr std::string_view kRegisterDamaged = "hub register is damaged";
inline const std::string kNotRegistered =
    errorText(platform::ErrorKind::NotRegistered, "this hub is not registered on this device");
/// Names longer than this many characters are cut when a hub is added.
inline constexpr std::size_t kHubNameLimit = 100;

/// The register file as text, and back.
std::string registerText(const HubRegister& hubs);
std::expected<HubRegister, std::string> parseRegister(std::string_view text);

std::expected<HubRegister, std::string> load_register(const std::filesystem::path& file);
std::expected<void, std::string> save_register(const std::filesystem::path& file, const HubRegister& hubs);

std::expected<HubEntry, std::string> register_entry(const std::filesystem::path& file, const std::string& hubId);
std::expected<std::optional<std::string>, std::string> register_find_address(const std::filesystem::path& file,
                                                                             std::string_view url);
std::expected<void, std::string> register_insert_entry(const std::filesystem::path& file, const std::string& hubId,
                                                       HubEntry entry);
/// A new entry without user; the name trimmed, else the address, cut to kHubNameLimit.
std::expected<void, std::string> register_add_entry(const HubContext& context, const std::string& hubId,
                                                    std::string_view url, std::string_view name);
std::expected<void, std::string> register_remove_entry(const std::filesystem::path& file, const std::string& hubId);
std::expected<void, std::string> register_set_user(const std::filesystem::path& file, const std::string& hubId,
                                                   std::optional<HubUser> user);

/// The address normalised and its host checked, and the hub already registered under it.
std::expected<HubAddressCheck, std::string> check_hub_address(const HubContext& context, std::string_view text);

std::expected<HubListEntry, std::string> hub_status_entry(const HubContext& context, const std::string& hubId);
std::expected<std::vector<HubListEntry>, std::string> list_register_entries(const HubContext& context);

}  // namespace verdalin::hub_client
