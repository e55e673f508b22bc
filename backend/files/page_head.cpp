/*
 * Pulls a title, description and image out of the top of an HTML page by searching text, without
 * building a document tree. parse_html_head makes a lower-case copy for searching, finds where the
 * scan ends, walks the meta tags and takes the title element only as a fallback. Tags and names
 * are found in the lower-case copy, but values are cut from the original page at the same offsets,
 * so the two must have equal length. Each value is trimmed and decoded before it is stored.
 */
#include "page_head.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/ascii.hpp"

namespace verdalin::files {
namespace {

// Applies only to a page without "</head>"; with one, the scan runs up to it however far down it
// stands.
constexpr std::size_t kScanLimitBytes = 200'000;

// The Unicode White_Space characters past ASCII, in UTF-8.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// Byte length of the whitespace character that starts at `pos`, or 0.
std::size_t spaceAt(std::string_view text, std::size_t pos) {
  // Answering 0 at the end of the text is what stops the loops that step over spaces.
  if (pos >= text.size()) return 0;
  if (isAsciiSpace(text[pos])) return 1;
  auto rest = text.substr(pos);
  for (auto space : kWideSpaces)
    if (rest.starts_with(space)) return space.size();
  return 0;
}

/// Byte length of the whitespace character that ends just before `end`, or 0.
std::size_t spaceBefore(std::string_view text, std::size_t end) {
  auto head = text.substr(0, end);
  if (!head.empty() && isAsciiSpace(head.back())) return 1;
  for (auto space : kWideSpaces)
    if (head.ends_with(space)) return space.size();
  return 0;
}

// Returns a view into the given text, which must outlive it. For text of spaces only, begin
// reaches the end and the result is empty.
std::string_view trimmed(std::string_view text) {
  std::size_t begin = 0;
  while (auto step = spaceAt(text, begin)) begin += step;
  std::size_t end = text.size();
  while (end > begin)
    if (auto step = spaceBefore(text, end)) end -= step;
    else break;
  return text.substr(begin, end - begin);
}

// Answers the text's size when only spaces remain, so callers must check the position before
// reading there.
std::size_t skipSpaces(std::string_view text, std::size_t pos) {
  while (auto step = spaceAt(text, pos)) pos += step;
  return pos;
}

// An underscore or colon does not count, so "content" is still found in "_content" but not in
// "data-content".
bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

/// Trimmed and decoded; nothing when that leaves no text.
std::optional<std::string> cleanValue(std::string_view raw) {
  // Trimming comes first, on the raw text; the decoded characters include no whitespace, so no
  // second trim is needed.
  auto value = decode_html_entities(std::string(trimmed(raw)));
  if (value.empty()) return std::nullopt;
  return value;
}

/// Where the scanned part of the page ends: at "</head>", else at the scan limit,
/// moved back so no character is cut.
std::size_t scanEnd(std::string_view page, std::string_view lower) {
  if (auto head = lower.find("</head>"); head != std::string_view::npos) return head;
  // With a two-byte character at bytes 199,999 and 200,000, the limit falls on its second byte and
  // the end moves back to 199,999. A shorter page ends at its own size, where no byte is read.
  auto end = std::min(page.size(), kScanLimitBytes);
  while (end > 0 && end < page.size() && (static_cast<unsigned char>(page[end]) & 0xC0) == 0x80) --end;
  return end;
}

/// The position of `needle` at or after `from` when it lies wholly before `end`.
std::optional<std::size_t> findBefore(std::string_view lower, std::string_view needle, std::size_t from,
                                      std::size_t end) {
  auto at = lower.find(needle, from);
  // A match that starts before the end but runs past it is refused too.
  if (at == std::string_view::npos || at + needle.size() > end) return std::nullopt;
  return at;
}

std::optional<std::string> titleElement(std::string_view page, std::string_view lower, std::size_t end) {
  auto open = findBefore(lower, "<title", 0, end);
  if (!open) return std::nullopt;
  // Skips the six characters of "<title"; attributes up to the ">" are passed over.
  auto close = findBefore(lower, ">", *open + 6, end);
  if (!close) return std::nullopt;
  auto closing = findBefore(lower, "</title>", *close + 1, end);
  if (!closing) return std::nullopt;
  return cleanValue(page.substr(*close + 1, *closing - *close - 1));
}

}  // namespace

// Makes one full pass for each reference, in table order. As "&amp;" comes first, "&amp;lt;" turns
// into "&lt;" and a later pass turns that into "<". Moving it would change such results.
std::string decode_html_entities(std::string text) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kReferences = {{
      {"&amp;", "&"},
      {"&lt;", "<"},
      {"&gt;", ">"},
      {"&quot;", "\""},
      {"&#39;", "'"},
      {"&#x27;", "'"},
      {"&apos;", "'"},
  }};
  for (const auto& [reference, character] : kReferences) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (auto at = text.find(reference); at != std::string::npos; at = text.find(reference, from)) {
      out.append(text, from, at - from).append(character);
      // Continues after the replaced reference, so one pass never decodes its own output:
      // "&amp;amp;" becomes "&amp;".
      from = at + reference.size();
    }
    out.append(text, from);
    text = std::move(out);
  }
  return text;
}

std::optional<std::string> read_html_attribute(std::string_view tag, std::string_view name) {
  // Serves the name search only; the value is copied from the tag with its case kept.
  auto lower = platform::lowerAscii(tag);
  for (auto at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
    // The hit is the tail of a longer name, so the search moves on.
    if (at > 0 && isNameCharacter(lower[at - 1])) continue;
    auto pos = skipSpaces(tag, at + name.size());
    // Covers longer names such as "contents" and names without a value; a later match may still
    // fit.
    if (pos >= tag.size() || tag[pos] != '=') continue;
    pos = skipSpaces(tag, pos + 1);
    if (pos >= tag.size()) return std::nullopt;
    if (tag[pos] == '"' || tag[pos] == '\'') {
      auto closing = tag.find(tag[pos], pos + 1);
      // An unclosed quote gives no value at all instead of the rest of the tag.
      if (closing == std::string_view::npos) return std::nullopt;
      return std::string(tag.substr(pos + 1, closing - pos - 1));
    }
    auto end = pos;
    while (end < tag.size() && tag[end] != '>' && spaceAt(tag, end) == 0) ++end;
    return std::string(tag.substr(pos, end - pos));
  }
  return std::nullopt;
}

PageHead parse_html_head(std::string_view page) {
  auto lower = platform::lowerAscii(page);
  auto end = scanEnd(page, lower);
  std::optional<std::string> ogTitle, ogImage, plainDescription, ogDescription;
  // Maps a key to the variable that holds its value, or to null for keys the preview does not use.
  auto slotFor = [&](std::string_view key) -> std::optional<std::string>* {
    if (key == "og:title") return &ogTitle;
    if (key == "og:image") return &ogImage;
    if (key == "description") return &plainDescription;
    if (key == "og:description") return &ogDescription;
    return nullptr;
  };

  std::size_t pos = 0;
  while (auto open = findBefore(lower, "<meta", pos, end)) {
    // The first ">" ends the tag, even inside quotes, so a quoted content holding one is cut and
    // yields nothing.
    auto close = findBefore(lower, ">", *open + 5, end);
    if (!close) break;
    auto tag = page.substr(*open, *close - *open);
    pos = *close;
    auto key = read_html_attribute(tag, "property");
    // The name counts only when there is no property at all; an empty property is still a key and
    // hides it.
    if (!key) key = read_html_attribute(tag, "name");
    if (!key) continue;
    auto* slot = slotFor(platform::lowerAscii(*key));
    // The first value with text wins. Content that cleans to nothing leaves the slot empty for a
    // later tag.
    if (!slot || *slot) continue;
    if (auto content = read_html_attribute(tag, "content")) *slot = cleanValue(*content);
  }

  PageHead head;
  // The title element is looked for only when no og:title gave text.
  head.title = ogTitle ? ogTitle : titleElement(page, lower, end);
  head.description = ogDescription ? ogDescription : plainDescription;
  head.image = ogImage;
  return head;
}

}  // namespace verdalin::files
