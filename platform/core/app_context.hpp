#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "embedded_files.hpp"
#include "json.hpp"
#include "permissions.hpp"

namespace verdalin::platform {

/// The window record the shell builds a window from.
struct WindowConfig {
  std::string label = "main";
  /// False: the shell does not open the window by itself; the set-up hook does.
  bool create = true;
  std::string url = "index.html";
  bool dragDropEnabled = true;
  bool center = false;
  std::optional<double> x, y;
  double width = 800;
  double height = 600;
  std::optional<double> minWidth, minHeight, maxWidth, maxHeight;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  std::string title;
  bool fullscreen = false, focus = true, maximized = false, visible = true, decorations = true;
  bool alwaysOnTop = false, skipTaskbar = false, shadow = true, incognito = false, zoomHotkeysEnabled = false;
};

struct SecurityConfig {
  std::string contentSecurityPolicy;
  std::string devContentSecurityPolicy;
  bool assetProtocolEnabled = true;
  /// Path patterns with the variables $HOME, $APPDATA and $RESOURCE.
  std::vector<std::string> assetScope;
};

struct AppConfiguration {
  std::string productName;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  std::string frontendDist;
  std::string devUrl;
  std::vector<std::string> bundleIcons;
  std::map<std::string, Json> pluginSettings;
};

struct SemanticVersion {
  unsigned major = 0, minor = 0, patch = 0;
  std::string preRelease;
  std::string build;
};

struct PackageData {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string packageName;
};

/// Everything the shell is started with; read-only once built.
struct AppContext {
  AppConfiguration config;
  PackageData package;
  const EmbeddedFileTable* frontend = nullptr;
  GrantTable grants;
};

}  // namespace verdalin::platform
