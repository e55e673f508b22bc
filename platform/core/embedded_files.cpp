/*
 * Turns a request path into an answer from the Brotli-compressed files of a table. serveEmbedded
 * trims and decodes the path, tries a fixed list of candidates, unpacks the first one present
 * through EmbeddedFileTable::read and, for HTML, adds script hashes to the policy. The answer
 * carries the unpacked body and also a view of the stored one, so the table's data must outlive
 * it.
 */
#include "embedded_files.hpp"

#include <brotli/decode.h>

#include "log.hpp"

namespace verdalin::platform {
namespace {

std::optional<Bytes> decompress(std::span<const std::uint8_t> body) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return std::nullopt;
  Bytes out;
  std::size_t availableIn = body.size();
  const std::uint8_t* nextIn = body.data();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    // Offering no output buffer leaves the output inside the decoder, so the unpacked size need
    // not be known beforehand. Each chunk is copied at once, because its pointer holds only until
    // the next decoder call.
    std::size_t availableOut = 0;
    result = BrotliDecoderDecompressStream(state, &availableIn, &nextIn, &availableOut, nullptr, nullptr);
    std::size_t size = 0;
    const std::uint8_t* chunk = BrotliDecoderTakeOutput(state, &size);
    out.insert(out.end(), chunk, chunk + size);
    while (BrotliDecoderHasMoreOutput(state)) {
      chunk = BrotliDecoderTakeOutput(state, &size);
      out.insert(out.end(), chunk, chunk + size);
    }
  }
  BrotliDecoderDestroyInstance(state);
  // A stream that is cut short ends the loop by asking for more input; it is refused like a
  // damaged one, and the part already unpacked is dropped.
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return out;
}

// Decodes valid escapes and copies the rest as written: "a%20b" becomes "a b", while "%zz" or a
// percent sign with fewer than two characters after it stays.
std::string percentDecode(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hex(text[i + 1]);
      int low = hex(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

std::optional<Bytes> EmbeddedFileTable::read(std::string_view path) const {
  auto found = files.find(path);
  if (found == files.end()) return std::nullopt;
  return decompress(found->second.body);
}

std::string mimeTypeFor(std::string_view path) {
  if (path.ends_with(".html")) return "text/html";
  if (path.ends_with(".js") || path.ends_with(".mjs")) return "text/javascript";
  if (path.ends_with(".css")) return "text/css";
  if (path.ends_with(".png")) return "image/png";
  if (path.ends_with(".svg")) return "image/svg+xml";
  if (path.ends_with(".woff2")) return "font/woff2";
  if (path.ends_with(".json")) return "application/json";
  if (path.ends_with(".wasm")) return "application/wasm";
  return "application/octet-stream";
}

std::string addScriptHashes(std::string_view policy, const std::vector<std::string>& hashes) {
  std::string out;
  std::size_t start = 0;
  bool first = true;
  while (start <= policy.size()) {
    std::size_t end = policy.find(';', start);
    if (end == std::string_view::npos) end = policy.size();
    std::string_view directive = policy.substr(start, end - start);
    while (!directive.empty() && directive.front() == ' ') directive.remove_prefix(1);
    while (!directive.empty() && directive.back() == ' ') directive.remove_suffix(1);
    if (!directive.empty()) {
      if (!first) out += "; ";
      first = false;
      out += directive;
      // The space in the comparison keeps longer names such as script-src-elem from matching.
      // Hashes go at the end of the directive, after the sources it already has.
      if (directive == "script-src" || directive.starts_with("script-src ")) {
        for (const auto& hash : hashes) out += " " + hash;
      }
    }
    // Steps past the semicolon. After the last directive this is beyond the end of the policy,
    // which stops the loop.
    start = end + 1;
  }
  return out;
}

ServedFile serveEmbedded(const EmbeddedFileTable& table, std::string_view urlPath, std::string_view policy) {
  // Cut before decoding, so that an escaped question mark (%3F) stays part of the file name.
  auto query = urlPath.find_first_of("?#");
  if (query != std::string_view::npos) urlPath = urlPath.substr(0, query);
  if (urlPath.ends_with('/')) urlPath.remove_suffix(1);
  std::string path = percentDecode(urlPath);
  if (path.starts_with('/')) path.erase(0, 1);
  if (path.empty()) path = "index.html";

  const std::string candidates[] = {"/" + path, "/" + path + ".html", "/" + path + "/index.html", "/index.html"};
  for (std::size_t i = 0; i < std::size(candidates); ++i) {
    const auto& candidate = candidates[i];
    if (!table.files.contains(candidate)) continue;
    if (i > 0) logDebug("verdalin_platform::embedded", "asset " + path + " not found; fallback to " + candidate);
    auto body = table.read(candidate);
    // A body that cannot be unpacked leads to the 404 below; later candidates are not tried.
    if (!body) break;
    ServedFile served{200, mimeTypeFor(candidate), std::move(*body), table.files.find(candidate)->second.body,
                      std::nullopt};
    if (candidate.ends_with(".html") && !policy.empty()) {
      // A copy, since the page's own hashes are added for this answer only and the table stays
      // unchanged.
      auto hashes = table.scriptHashes;
      if (auto own = table.pageHashes.find(candidate); own != table.pageHashes.end())
        hashes.insert(hashes.end(), own->second.begin(), own->second.end());
      served.contentSecurityPolicy = addScriptHashes(policy, hashes);
      // A policy that already mentions frame-ancestors keeps its own rule.
      if (policy.find("frame-ancestors") == std::string_view::npos)
        *served.contentSecurityPolicy += "; frame-ancestors 'none'";
    }
    return served;
  }
  return ServedFile{404, "text/plain", Bytes{'n', 'o', 't', ' ', 'f', 'o', 'u', 'n', 'd'}, {}, std::nullopt};
}

}  // namespace verdalin::platform
