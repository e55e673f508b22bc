#pragma once
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.hpp"

namespace verdalin::platform {

/// Allow and deny values of one scope: file-system values are {"path": pattern},
/// opener values {"url": pattern}.
struct GrantScope {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

struct GrantEntry {
  /// Only pages of the application's own origin hold grants here.
  bool local = true;
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
  std::optional<std::uint64_t> scopeId;
};

/// Which plugin commands which windows' pages may call, and with which scopes.
struct GrantTable {
  std::map<std::string, std::vector<GrantEntry>, std::less<>> allowed;
  std::map<std::string, std::vector<GrantEntry>, std::less<>> denied;
  std::map<std::uint64_t, GrantScope> commandScopes;
  std::map<std::string, GrantScope, std::less<>> globalScopes;
  bool checkAppCommands = false;
};

/// Who is calling: the full command name, the calling window's label and whether
/// its page is served from the application's own origin.
struct CallOrigin {
  std::string_view command;
  std::string_view window;
  bool local = true;
};

/// The scope a passed plugin command works within.
struct ResolvedScope {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

/// Checks one call against the table; a refusal is "Command {} not allowed by ACL".
std::expected<ResolvedScope, std::string> checkPermission(const GrantTable& table, const CallOrigin& origin);

/// Glob match of a window-label or address pattern ("*" within a segment, "**" across).
bool globMatches(std::string_view pattern, std::string_view text);

}  // namespace verdalin::platform
