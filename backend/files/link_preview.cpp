/*
 * Turns a web link into a preview: status, title, description and a locally stored image.
 * fetch_link_preview first refuses bad ids, tree paths, schemes and addresses, then fetches the
 * page, parses its head and hands the image address to fetchImage. One WebClient serves both
 * fetches, each with its own size cap. Refusals before the fetch and failures to store the image
 * are errors, while an unusable page or image returns the fields filled so far.
 */
#include "link_preview.hpp"

#include <atomic>
#include <filesystem>

#include "backend/net/local_addresses.hpp"
#include "backend/net/web_address.hpp"
#include "image_size.hpp"
#include "media_files.hpp"
#include "page_head.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/sha256.hpp"
#include "platform/core/user_path.hpp"
#include "platform/core/utf8.hpp"
#include "web_fetch.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kUserAgent = "Verdalin/0.1 (link preview)";
constexpr std::size_t kPageLimitBytes = 1'500'000;
constexpr std::size_t kImageLimitBytes = 8'000'000;

// Holds a count of milliseconds, 12s being 12000. Each fetch_link_preview call loads it once, so a
// change reaches later calls only.
std::atomic<std::chrono::milliseconds::rep> timeLimitMs{std::chrono::milliseconds(12s).count()};

bool isSuccess(long status) { return status >= 200 && status <= 299; }

// A missing content type counts as HTML. Part of the value is enough, so "text/html;
// charset=utf-8" and "application/xhtml+xml" both pass.
bool isHtml(const WebAnswer& head) { return !head.contentType || head.contentType->find("html") != std::string::npos; }

/// The extension the image is stored under, by its declared type; "jpg" for anything else.
std::string_view imageExtension(const std::optional<std::string>& contentType) {
  if (!contentType) return "jpg";
  // The views point at string literals, so the result outlives the content type it was matched in.
  for (std::string_view known : {"png", "webp", "gif"})
    if (contentType->find(known) != std::string::npos) return known;
  return "jpg";
}

/// The image's bytes and extension, or nothing when it cannot be had within the cap.
std::optional<std::pair<std::string, std::string_view>> fetchImage(const WebClient& client, const std::string& url) {
  // The head decides: a number is the most body bytes to read, nothing declines the body. An
  // announced length of 8000000 passes, 8000001 is declined.
  auto answer = fetchFollowingRedirects(client, url, [](const WebAnswer& head) -> std::optional<std::size_t> {
    if (!isSuccess(head.status)) return std::nullopt;
    if (head.announcedLength && *head.announcedLength > kImageLimitBytes) return std::nullopt;
    // The length may be unannounced, so the cap also holds while reading, and overLimit is checked
    // afterwards.
    return kImageLimitBytes;
  });
  // An error and an empty answer both mean "no image" here, so the preview keeps its title and
  // description.
  if (!answer || !*answer) return std::nullopt;
  auto& image = **answer;
  // A refused head leaves the body empty.
  if (!isSuccess(image.status) || image.overLimit || image.body.empty()) return std::nullopt;
  return std::pair{std::move(image.body), imageExtension(image.contentType)};
}

}  // namespace

void to_json(platform::Json& out, const LinkPreview& preview) {
  // Missing fields become null, so the object has the same keys for every preview.
  auto orNull = [](const auto& value) { return value ? platform::Json(*value) : platform::Json(nullptr); };
  out = platform::Json{{"status", orNull(preview.status)},         {"title", orNull(preview.title)},
                       {"description", orNull(preview.description)}, {"imageFile", orNull(preview.imageFile)},
                       {"imageMime", orNull(preview.imageMime)},     {"imageHash", orNull(preview.imageHash)},
                       {"imageWidth", orNull(preview.imageWidth)},   {"imageHeight", orNull(preview.imageHeight)}};
}

std::expected<LinkPreview, std::string> fetch_link_preview(const std::string& treePath, const std::string& linkId,
                                                           const std::string& url) {
  // The id names the image file, so it follows the media name rule.
  if (!isMediaName(linkId)) return std::unexpected("invalid link id");
  if (auto allowed = platform::checkUserWritePath(treePath); !allowed) return std::unexpected(allowed.error());
  // The scheme is judged before parsing: the parser knows too little of "mailto:" and the like.
  if (auto scheme = net::schemeOf(url); scheme && *scheme != "http" && *scheme != "https")
    return std::unexpected("only http(s) links can be checked");
  auto address = net::WebAddress::parse(url);
  if (!address) return std::unexpected(address.error());
  // schemeOf may find no scheme, which lets the text past the first check, so the parsed scheme is
  // checked as well.
  if (auto scheme = address->scheme(); scheme != "http" && scheme != "https")
    return std::unexpected("only http(s) links can be checked");
  if (auto pinned = net::publicAddresses(address->host(), address->port()); !pinned)
    return std::unexpected(pinned.error());

  WebClient client{std::string(kUserAgent), std::chrono::milliseconds(timeLimitMs.load())};
  LinkPreview preview;
  auto page = fetchFollowingRedirects(client, url, [](const WebAnswer& head) -> std::optional<std::size_t> {
    if (!isSuccess(head.status) || !isHtml(head)) return std::nullopt;
    return kPageLimitBytes;
  });
  if (!page) return std::unexpected(page.error());
  if (!*page) return preview;
  preview.status = (*page)->status;
  // The status is set by now, so a 404 or a JSON page still reports that much.
  if (!isSuccess((*page)->status) || !isHtml(**page)) return preview;

  // overLimit is not consulted, unlike for images: the start of a page cut at 1500000 bytes is
  // still parsed.
  auto head = parse_html_head(platform::withReplacementCharacters((*page)->body));
  preview.title = head.title;
  preview.description = head.description;
  if (!head.image) return preview;
  // Against the address given, not the one redirects led to.
  auto imageUrl = net::resolve_image_url(url, *head.image);
  if (!imageUrl) return preview;
  auto image = fetchImage(client, *imageUrl);
  if (!image) return preview;

  // These names refer into image, which must therefore live until the bytes are written, hashed
  // and measured.
  auto& [bytes, extension] = *image;
  auto folder = fs::path(treePath) / "media";
  auto fileName = "link-" + linkId + "." + std::string(extension);
  if (auto made = platform::makeFolders(folder); !made) return std::unexpected(made.error());
  if (auto written = platform::writeUserFile(folder / fileName, bytes); !written)
    return std::unexpected(written.error());
  preview.imageFile = fileName;
  // Follows the stored extension, not the declared type: an image that fell back to "jpg" is
  // reported as image/jpeg.
  preview.imageMime = mime_for_extension(extension);
  preview.imageHash = platform::sha256Hex(bytes);
  // Bytes whose size cannot be read stay stored, with width and height unset.
  if (auto size = readImageSize(bytes)) {
    preview.imageWidth = size->width;
    preview.imageHeight = size->height;
  }
  return preview;
}

#ifdef VERDALIN_TEST_BUILD
void setLinkPreviewTimeLimitForTests(std::chrono::milliseconds limit) { timeLimitMs = limit.count(); }
#endif

}  // namespace verdalin::files
