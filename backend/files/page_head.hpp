#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::files {

/// What a link preview shows of a page, read from the top of its HTML.
struct PageHead {
  std::optional<std::string> title;
  std::optional<std::string> description;
  /// The image reference as the page writes it, often relative.
  std::optional<std::string> image;
};

/// Reads the Open Graph title, description and image, the plain description and the
/// title element from the page's head (up to "</head>", else its first 200,000 bytes).
/// A small tag scanner, not an HTML parser: enough for the tags previews need.
PageHead parse_html_head(std::string_view page);

/// The value of one attribute of a tag's text; `name` in lower case.
std::optional<std::string> read_html_attribute(std::string_view tag, std::string_view name);

/// Decodes the seven character references pages use in titles and addresses; every
/// other reference stays as written.
std::string decode_html_entities(std::string text);

}  // namespace verdalin::files
