#include "permissions.hpp"

#include <fnmatch.h>

namespace verdalin::platform {
namespace {

std::string refusal(std::string_view command) { return "Command " + std::string(command) + " not allowed by ACL"; }

bool entryCounts(const GrantEntry& entry, const CallOrigin& origin) {
  if (entry.local != origin.local) return false;
  for (const auto& pattern : entry.windows)
    if (globMatches(pattern, origin.window)) return true;
  return false;
}

std::string pluginName(std::string_view command) {
  constexpr std::string_view prefix = "plugin:";
  if (!command.starts_with(prefix)) return {};
  auto name = command.substr(prefix.size());
  return std::string(name.substr(0, name.find('|')));
}

}  // namespace

bool globMatches(std::string_view pattern, std::string_view text) {
  return fnmatch(std::string(pattern).c_str(), std::string(text).c_str(), 0) == 0;
}

std::expected<ResolvedScope, std::string> checkPermission(const GrantTable& table, const CallOrigin& origin) {
  bool pluginCommand = origin.command.starts_with("plugin:");
  if (!pluginCommand && origin.local && !table.checkAppCommands) return ResolvedScope{};

  if (auto denied = table.denied.find(origin.command); denied != table.denied.end()) {
    for (const auto& entry : denied->second)
      if (entry.local == origin.local) return std::unexpected(refusal(origin.command));
  }
  auto allowed = table.allowed.find(origin.command);
  if (allowed == table.allowed.end()) return std::unexpected(refusal(origin.command));

  ResolvedScope scope;
  bool counted = false;
  for (const auto& entry : allowed->second) {
    if (!entryCounts(entry, origin)) continue;
    counted = true;
    if (!entry.scopeId) continue;
    if (auto found = table.commandScopes.find(*entry.scopeId); found != table.commandScopes.end()) {
      scope.allow.insert(scope.allow.end(), found->second.allow.begin(), found->second.allow.end());
      scope.deny.insert(scope.deny.end(), found->second.deny.begin(), found->second.deny.end());
    }
  }
  if (!counted) return std::unexpected(refusal(origin.command));
  if (auto global = table.globalScopes.find(pluginName(origin.command)); global != table.globalScopes.end()) {
    scope.allow.insert(scope.allow.end(), global->second.allow.begin(), global->second.allow.end());
    scope.deny.insert(scope.deny.end(), global->second.deny.begin(), global->second.deny.end());
  }
  return scope;
}

}  // namespace verdalin::platform
