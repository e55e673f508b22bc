/*
 * Puts together the context the application starts with, from constants, build settings and the
 * grant table. Window settings and the two content security policies come from local helpers, and
 * both policies share one function so that they differ only where development needs more. The
 * version text is kept in the configuration and also parsed for the package details; if it does
 * not parse, the caller gets the error and no context.
 */
#include "app_config.hpp"

#include <charconv>

#include "grants.hpp"

namespace verdalin::config {
namespace {

// The origins under which the window serves local files and carries calls.
constexpr const char* kAssetOrigin = "http://asset.localhost";
constexpr const char* kIpcOrigin = "http://ipc.localhost";
constexpr const char* kDevUrl = "http://localhost:1420/";
// Build settings (CMake cache variables): the release manifest and the minisign
// public key that installers are checked against.
constexpr const char* kUpdateManifest = VERDALIN_UPDATE_MANIFEST;
constexpr const char* kUpdaterPublicKey = VERDALIN_UPDATER_PUBKEY;

platform::WindowConfig mainWindow() {
  platform::WindowConfig window;
  // The plugin grants name this label exactly; changed here alone, the window's pages would lose
  // all of them.
  window.label = "main";
  window.create = false;
  window.url = "index.html";
  window.dragDropEnabled = false;
  window.width = 1440;
  window.height = 900;
  window.minWidth = 960;
  window.minHeight = 600;
  window.title = kProductName;
  return window;
}

// Development adds inline and evaluated scripts and the connections to the local server on port
// 1420; every other directive is the same in both policies.
std::string policy(bool development) {
  std::string asset = std::string("asset: ") + kAssetOrigin;
  std::string script = development ? "script-src 'self' 'unsafe-inline' 'unsafe-eval'" : "script-src 'self'";
  std::string connect = std::string("connect-src 'self' ipc: ") + kIpcOrigin;
  // The port has to agree with kDevUrl, or development pages could not connect back to the server
  // they came from.
  if (development) connect += " ws://localhost:1420/ http://localhost:1420/";
  return "default-src 'self'; " + script + "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob: " + asset +
         "; media-src 'self' blob: " + asset + "; frame-src " + asset + "; font-src 'self' data:; object-src 'none'; " +
         "worker-src 'self' blob:; " + connect;
}

}  // namespace

std::string releaseContentSecurityPolicy() { return policy(false); }

std::expected<platform::SemanticVersion, std::string> parseSemanticVersion(std::string_view text) {
  platform::SemanticVersion version;
  // The build part is cut off first because it may hold a "-" itself: "1.2.3+a-b" has the build
  // "a-b" and no pre-release.
  auto build = text.find('+');
  if (build != std::string_view::npos) {
    version.build = std::string(text.substr(build + 1));
    text = text.substr(0, build);
  }
  // The first "-" splits, so later ones stay in the pre-release: "1.0.0-x-y" gives "x-y".
  auto pre = text.find('-');
  if (pre != std::string_view::npos) {
    version.preRelease = std::string(text.substr(pre + 1));
    text = text.substr(0, pre);
  }
  unsigned* parts[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    auto end = i < 2 ? text.find('.') : text.size();
    if (end == std::string_view::npos || end == 0) return std::unexpected("invalid version: " + std::string(text));
    auto digits = text.substr(0, end);
    // A lone "0" is a valid number; "01" is not.
    if (digits.size() > 1 && digits.front() == '0') return std::unexpected("invalid leading zero in version");
    auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), *parts[i]);
    // from_chars stops at the first character that is no digit, so the end is compared too; a
    // number too large for unsigned comes back as an error.
    if (error != std::errc() || at != digits.data() + digits.size())
      return std::unexpected("invalid version: " + std::string(digits));
    text = i < 2 ? text.substr(end + 1) : std::string_view();
  }
  return version;
}

std::expected<platform::AppContext, std::string> build_app_context(const platform::EmbeddedFileTable& frontend) {
  platform::AppContext context;
  auto& config = context.config;
  config.productName = kProductName;
  config.version = kVersion;
  config.identifier = kIdentifier;
  config.windows = {mainWindow()};
  config.security.contentSecurityPolicy = policy(false);
  config.security.devContentSecurityPolicy = policy(true);
  config.security.assetScope = {"$HOME/**", "$APPDATA/**", "$RESOURCE/**"};
  config.frontendDist = "../dist";
  config.devUrl = kDevUrl;
  config.bundleIcons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                        "icons/icon.ico"};
  config.pluginSettings["updater"] = {{"endpoints", {kUpdateManifest}}, {"pubkey", kUpdaterPublicKey}};
  // Only the address is kept: the table must live as long as the context is used.
  context.frontend = &frontend;

  auto version = parseSemanticVersion(kVersion);
  if (!version) return std::unexpected(version.error());
  context.package = {kProductName, *version, "", "Verdalin - genealogy desktop app", "verdalin"};
  context.grants = build_grant_table();
  return context;
}

}  // namespace verdalin::config
