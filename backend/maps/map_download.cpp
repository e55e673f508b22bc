#include "map_download.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "backend/net/curl_transfer.hpp"
#include "backend/net/outside_get.hpp"
#include "backend/net/test_route.hpp"
#include "backend/net/web_address.hpp"
#include "http_status.hpp"
#include "map_catalogue.hpp"
#include "map_paths.hpp"
#include "os_error.hpp"
#include "pack_id.hpp"
#include "platform/core/ascii.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/file_descriptor.hpp"

namespace verdalin::maps {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr std::uint64_t kReportEvery = 1024 * 1024;
constexpr long kConnectLimitMs = 30'000;
/// Less than one byte a second for this long ends a download.
net::ShortenableLimit stallLimit{std::chrono::seconds(60)};
/// The largest pack at a slow line takes hours; a day is beyond any real download.
net::ShortenableLimit totalLimit{std::chrono::hours(24)};

#ifdef VERDALIN_TEST_BUILD
net::TestRoute downloadRoute;
#endif

struct DigestFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

/// What one transfer found while it ran; the callbacks write it, the command reads it after.
struct Transfer {
  CURL* handle;
  MapDownloads& downloads;
  const std::string& id;
  const MapDownloads::Flag& mine;
  const CataloguePack& pack;
  int part;
  std::unique_ptr<EVP_MD_CTX, DigestFree> digest{EVP_MD_CTX_new()};
  std::uint64_t done = 0;
  std::uint64_t reported = 0;
  std::uint64_t total = 0;
  bool started = false;
  long refusedStatus = 0;
  bool overSize = false;
  int writeError = 0;
};

bool cancelled(const Transfer& transfer) { return transfer.mine->load(); }

/// The first piece of the body: a status other than success ends the transfer here, and
/// so does an announced length beyond the catalogue's size.
bool start(Transfer& transfer) {
  transfer.started = true;
  long status = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    transfer.refusedStatus = status;
    return false;
  }
  curl_off_t announced = -1;
  curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  transfer.total = announced > 0 ? static_cast<std::uint64_t>(announced) : 0;
  if (transfer.total > transfer.pack.bytes) transfer.overSize = true;
  return !transfer.overSize;
}

std::size_t onBody(char* data, std::size_t, std::size_t size, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (cancelled(transfer)) return 0;
  if (!transfer.started && !start(transfer)) return 0;
  if (transfer.done + size > transfer.pack.bytes) {
    transfer.overSize = true;
    return 0;
  }
  for (std::size_t written = 0; written < size;) {
    auto put = ::write(transfer.part, data + written, size - written);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      transfer.writeError = errno;
      return 0;
    }
    written += static_cast<std::size_t>(put);
  }
  EVP_DigestUpdate(transfer.digest.get(), data, size);
  transfer.done += size;
  if (transfer.done - transfer.reported >= kReportEvery) {
    transfer.reported = transfer.done;
    set_download_progress(transfer.downloads, transfer.id, transfer.mine, transfer.done, transfer.total);
  }
  return size;
}

/// Called about once a second even while nothing arrives, so a cancel ends a stalled download.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return cancelled(*static_cast<Transfer*>(user)) ? 1 : 0;
}

std::string hexDigest(EVP_MD_CTX* digest) {
  unsigned char bytes[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(digest, bytes, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    hex.push_back(kHex[bytes[i] >> 4]);
    hex.push_back(kHex[bytes[i] & 0xf]);
  }
  return hex;
}

std::string damaged(std::string_view why) { return errorText(ErrorKind::Map, "the download is damaged (" + std::string(why) + ")"); }

/// The failure of a transfer that did not end well, in the words the page shows.
std::string failureText(const Transfer& transfer, CURLcode code, const char* curlText, const std::string& url) {
  if (cancelled(transfer)) return "cancelled";
  if (transfer.writeError) return osErrorText(transfer.writeError);
  if (transfer.refusedStatus) return statusFailureText(transfer.refusedStatus, url);
  if (transfer.overSize) return damaged("larger than the catalogue says");
  std::string words = curlText[0] ? curlText : curl_easy_strerror(code);
  if (transfer.started) return "error reading a body from connection: " + words;
  return "error sending request for url (" + url + "): " + words;
}

std::expected<void, std::string> fetchInto(Transfer& transfer, const std::string& url) {
  CURL* handle = transfer.handle;
  net::setOutsideGet(handle, url, totalLimit);  // no redirect: one could lead off the map service
  curl_easy_setopt(handle, CURLOPT_PROXY, "");  // nor does a proxy from the environment carry it
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, kConnectLimitMs);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                   std::max(1L, static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(stallLimit.get()).count())));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  char curlText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, curlText);
#ifdef VERDALIN_TEST_BUILD
  auto testRoute = downloadRoute.apply(handle, net::WebAddress::parse(map_download_base())->host());
#endif
  EVP_DigestInit_ex(transfer.digest.get(), EVP_sha256(), nullptr);
  auto code = curl_easy_perform(handle);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);  // the buffer ends with this call
  if (code != CURLE_OK) return std::unexpected(failureText(transfer, code, curlText, url));
  if (!transfer.started && !start(transfer)) return std::unexpected(failureText(transfer, code, curlText, url));
  return {};
}

std::expected<void, std::string> download(const platform::App& app, MapDownloads& downloads, const std::string& id,
                                          const std::string& url, const std::string& sha256,
                                          const MapDownloads::Flag& mine) {
  auto folder = maps_dir(app);
  if (!folder) return std::unexpected(folder.error());
  auto base = map_download_base();
  if (!url.starts_with(base)) return std::unexpected(errorText(ErrorKind::Map, "downloads only come from the Verdalin host"));
  // Size and digest come from the build, so a page cannot have any file installed.
  auto pack = findCataloguePack(std::string_view(url).substr(base.size()));
  if (!pack) return std::unexpected(errorText(ErrorKind::Map, "the pack is not in the catalogue"));
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) return std::unexpected(osErrorText(error));
  auto target = *folder / (id + ".pmtiles");
  auto part = createPartFile(target);
  if (!part) return std::unexpected(part.error());
  auto& [fd, partPath] = *part;

  net::Easy handle(curl_easy_init());
  Transfer transfer{handle.get(), downloads, id, mine, *pack, fd.get()};
  auto fetched = handle ? fetchInto(transfer, url)
                        : std::expected<void, std::string>(std::unexpected("error sending request for url (" + url + ")"));
  auto installed = [&]() -> std::expected<void, std::string> {
    if (!fetched) return fetched;
    set_download_progress(downloads, id, mine, transfer.done, transfer.total);
    auto digest = hexDigest(transfer.digest.get());
    // The page's digest is compared without regard to case, as it always was.
    if (platform::lowerAscii(sha256) != digest || digest != pack->sha256)
      return std::unexpected(damaged("checksum differs"));
    if (::fsync(fd.get()) != 0) return std::unexpected(osErrorText(errno));
    fd = platform::FileDescriptor();
    std::filesystem::rename(partPath, target, error);
    if (error) return std::unexpected(osErrorText(error));
    return {};
  }();
  if (!installed) ::unlink(partPath.c_str());
  return installed;
}

}  // namespace

std::string_view map_download_base() { return VERDALIN_MAP_DOWNLOAD_BASE; }

std::expected<void, std::string> map_download(const platform::App& app, MapDownloads& downloads, const std::string& id,
                                              const std::string& url, const std::string& sha256) {
  if (!isPackId(id)) return std::unexpected(invalidIdText(id));
  auto mine = begin_map_download(downloads, id);
  if (!mine) return std::unexpected(errorText(ErrorKind::Map, "this download is already running"));
  auto result = download(app, downloads, id, url, sha256, *mine);
  end_map_download(downloads, id, *mine);
  return result;
}

#ifdef VERDALIN_TEST_BUILD
void setMapDownloadRouteForTests(std::string hostAndPort, std::string caFile) {
  downloadRoute.set(std::move(hostAndPort), std::move(caFile));
}

void setMapDownloadLimitsForTests(std::chrono::milliseconds stall, std::chrono::milliseconds total) {
  stallLimit.shortenForTests(stall);
  totalLimit.shortenForTests(total);
}
#endif

}  // namespace verdalin::maps
