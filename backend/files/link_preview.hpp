#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace verdalin::files {

/// What a link's page shows of itself; every field may be missing.
struct LinkPreview {
  std::optional<long> status;
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::string> imageFile;
  std::optional<std::string> imageMime;
  std::optional<std::string> imageHash;
  std::optional<std::uint32_t> imageWidth;
  std::optional<std::uint32_t> imageHeight;
};

void to_json(platform::Json& out, const LinkPreview& preview);

/// Fetches the page of a public http(s) address, reads its title, description and
/// image, and stores the image in the tree's media folder as "link-<linkId>.<ext>".
/// A page that cannot be reached is an answer with nothing in it, not a failure.
std::expected<LinkPreview, std::string> fetch_link_preview(const std::string& treePath, const std::string& linkId,
                                                           const std::string& url);

#ifdef VERDALIN_TEST_BUILD
/// Shortens the time limit of each request, so tests of slow servers end quickly.
void setLinkPreviewTimeLimitForTests(std::chrono::milliseconds limit);
#endif

}  // namespace verdalin::files
