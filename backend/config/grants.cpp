#include "grants.hpp"

#include <initializer_list>
#include <string>

namespace verdalin::config {
namespace {

using platform::GrantEntry;
using platform::Json;

GrantEntry mainWindowEntry() { return GrantEntry{true, {"main"}, {}, std::nullopt}; }

void allow(platform::GrantTable& table, const std::string& plugin, std::initializer_list<const char*> commands) {
  for (const char* command : commands) table.allowed["plugin:" + plugin + "|" + command].push_back(mainWindowEntry());
}

Json pathPattern(const char* pattern) { return Json{{"path", pattern}}; }

}  // namespace

platform::GrantTable build_grant_table() {
  platform::GrantTable table;
  // Only plugins this program carries hold grants; each plugin adds its line when it lands.
  allow(table, "dialog", {"message", "open", "save"});
  allow(table, "fs", {"copy_file", "exists", "lstat", "mkdir", "read_dir", "read_file", "read_text_file", "remove",
                      "rename", "stat", "write_file", "write_text_file"});
  allow(table, "log", {"log"});
  allow(table, "opener", {"open_url"});
  allow(table, "path", {"resolve_directory"});
  allow(table, "process", {"exit", "restart"});
  allow(table, "store", {"clear", "delete", "entries", "get", "has", "keys", "length", "set", "values"});
  allow(table, "window", {"available_monitors", "inner_position", "inner_size", "is_decorated", "is_focused",
                          "is_fullscreen", "is_maximized", "is_minimized", "is_resizable", "is_visible",
                          "outer_position", "outer_size", "scale_factor", "title"});
  allow(table, "window-state", {"filename", "restore_state", "save_window_state"});

  // The web view keeps its own data below the local data folder; pages never reach it.
  table.globalScopes["fs"] = {{pathPattern("$APPCONFIG"), pathPattern("$APPDATA"), pathPattern("$APPLOCALDATA"),
                               pathPattern("$APPCACHE"), pathPattern("$APPLOG"), pathPattern("$APPCONFIG/**"),
                               pathPattern("$APPDATA/**"), pathPattern("$APPLOCALDATA/**"),
                               pathPattern("$APPCACHE/**"), pathPattern("$APPLOG/**")},
                              {pathPattern("$APPLOCALDATA/webview/**")}};
  // Outside addresses of the four schemes only; the opener never runs a program the page names.
  table.globalScopes["opener"] = {{Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}}, Json{{"url", "http://*"}},
                                   Json{{"url", "https://*"}}},
                                  {}};
  return table;
}

}  // namespace verdalin::config
