#pragma once
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_answer.hpp"

namespace verdalin::platform {

/// One front-end file as the build stored it: a Brotli stream.
struct EmbeddedFile {
  std::string_view path;
  std::span<const std::uint8_t> body;
};

/// The front end carried inside the program, with the script hashes that the
/// content security policy admits.
struct EmbeddedFileTable {
  std::map<std::string, EmbeddedFile, std::less<>> files;
  /// "'sha256-…'" for every script file, in ascending byte order.
  std::vector<std::string> scriptHashes;
  /// Inline-script hashes per page ("/index.html" → …).
  std::map<std::string, std::vector<std::string>, std::less<>> pageHashes;

  /// The decompressed bytes of an exact path ("/index.html"), or nothing.
  std::optional<Bytes> read(std::string_view path) const;
};

/// The table the build step generated from dist/.
const EmbeddedFileTable& builtInFrontend();

/// An answer of the application's own origin.
struct ServedFile {
  int status = 200;
  std::string mimeType;
  Bytes body;
  /// The body as stored, Brotli-compressed, for a client that accepts Brotli.
  std::span<const std::uint8_t> brotliBody;
  /// Set for HTML pages: the policy with the page's script hashes added, and no page
  /// of another origin may frame it.
  std::optional<std::string> contentSecurityPolicy;
};

/// Headers a page answer carries besides its policy. In serve mode the page's
/// address holds the token, which must reach neither another site nor a cache.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kPageAnswerHeaders{{
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
}};

/// Answers a request path on the application's own origin: the exact file, then
/// with ".html", then with "/index.html", then the application page.
ServedFile serveEmbedded(const EmbeddedFileTable& table, std::string_view urlPath, std::string_view policy);

/// Adds hash sources to `script-src` of a policy, leaving every other directive as it was.
std::string addScriptHashes(std::string_view policy, const std::vector<std::string>& hashes);

std::string mimeTypeFor(std::string_view path);

}  // namespace verdalin::platform
