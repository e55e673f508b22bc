/*
 * Carries out one media GET or PUT with libcurl and hands the answer to a reader as it arrives.
 * Both calls make a fresh handle and meet in perform, which sets the shared options, pins the
 * connection to the target's checked addresses and runs the transfer. During the transfer libcurl
 * calls the functions below, and they share one Exchange: the header function fills the head, the
 * body function feeds the reader, and the progress function watches the clock. Afterwards the
 * flags in that Exchange decide whether an early end was the reader's wish, a timeout or another
 * failure.
 */
#include "media_client.hpp"

#include <charconv>
#include <chrono>

#include "hub_request.hpp"
#include "pinned_connection.hpp"
#include "platform/core/ascii.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/log.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::hub_client {

using platform::ErrorKind;
using platform::errorText;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kConnectLimit = std::chrono::seconds(20);
constexpr auto kReadLimit = std::chrono::seconds(120);
constexpr long kUploadBufferBytes = 64 * 1024;

/// One request under way: its head as it is read, the reader, and the clock of the
/// read time limit.
struct Exchange {
  // The clock starts when the object is made, just before the transfer. The stopped and timedOut
  // flags are needed because libcurl reports both cases as a mere callback abort, which does not
  // tell the reason.
  CURL* handle;
  AnswerReader& reader;
  AnswerHead head;
  bool headArrived = false;
  bool stopped = false;
  bool timedOut = false;
  Clock::time_point lastProgress = Clock::now();
};

std::string_view trimmed(std::string_view value) {
  auto first = value.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = value.find_last_not_of(" \t\r\n");
  return value.substr(first, last - first + 1);
}

// The whole text must be a number that fits 64 bits; "12, 12" or an empty value gives nothing
// instead of 12 or 0.
std::optional<std::uint64_t> decimal(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// libcurl calls this once per header line, line end included. Returning a count other than the
// given size aborts the transfer.
std::size_t onHeaderLine(char* data, std::size_t, std::size_t size, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  std::string_view line(data, size);
  if (line.starts_with("HTTP/")) {
    exchange.head = {};  // a new head, after an interim one
    return size;
  }
  // The empty line ends a head. For a 1xx status the real head is still to come, so the reader is
  // not told yet.
  if (line == "\r\n" || line == "\n") {
    long status = 0;
    curl_easy_getinfo(exchange.handle, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200) return size;
    exchange.head.status = status;
    exchange.headArrived = true;
    exchange.lastProgress = Clock::now();
    if (!exchange.reader.onHead(exchange.head)) {
      exchange.stopped = true;
      return 0;
    }
    return size;
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos) return size;
  auto name = platform::lowerAscii(trimmed(line.substr(0, colon)));
  auto value = trimmed(line.substr(colon + 1));
  // The first header of a name counts; later repeats are ignored.
  if (name == "content-range" && !exchange.head.contentRange) exchange.head.contentRange = std::string(value);
  if (name == "content-length" && !exchange.head.contentLength) exchange.head.contentLength = decimal(value);
  return size;
}

std::size_t onBodyChunk(char* data, std::size_t, std::size_t size, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  exchange.lastProgress = Clock::now();
  if (!exchange.reader.onChunk(std::string_view(data, size))) {
    exchange.stopped = true;
    return 0;
  }
  // Set again after the reader returns, so time it spends on writing or waiting is not charged to
  // the hub's 120 s.
  exchange.lastProgress = Clock::now();
  return size;
}

/// The read time limit: until the head, counted from the start of the request (sending
/// the body included); then anew for every piece of the body.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& exchange = *static_cast<Exchange*>(user);
  if (Clock::now() - exchange.lastProgress <= kReadLimit) return 0;
  // Returning 1 makes libcurl end with an abort code and not its timeout code, so the flag carries
  // the reason.
  exchange.timedOut = true;
  return 1;
}

std::size_t onBodyRead(char* buffer, std::size_t size, std::size_t items, void* user) {
  const auto& source = *static_cast<const BodySource*>(user);
  auto got = source(buffer, size * items);
  // A count of 0 tells libcurl the body has ended, while the abort value fails the transfer, so a
  // read error cannot pass for a short body.
  return got ? *got : CURL_READFUNC_ABORT;
}

}  // namespace

MediaExchange MediaClient::get(const std::string& url, const std::vector<std::string>& headers,
                               AnswerReader& reader) const {
  net::Easy handle(curl_easy_init());
  if (!handle) return {std::nullopt, net::TransferFailure{}};
  return perform(handle.get(), url, headers, reader);
}

MediaExchange MediaClient::put(const std::string& url, const std::vector<std::string>& headers, std::uint64_t bodySize,
                               const BodySource& body, AnswerReader& reader) const {
  net::Easy handle(curl_easy_init());
  if (!handle) return {std::nullopt, net::TransferFailure{}};
  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  // Announces the body's length in advance, so the source has to deliver exactly this many bytes.
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bodySize));
  curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, onBodyRead);
  // libcurl keeps just the address; the source stays alive because perform finishes the transfer
  // before this function returns.
  curl_easy_setopt(curl, CURLOPT_READDATA, &body);
  return perform(curl, url, headers, reader);
}

MediaExchange MediaClient::perform(CURL* curl, const std::string& url, const std::vector<std::string>& headers,
                                   AnswerReader& reader) const {
  auto address = WebAddress::parse(url);
  if (!address) return {std::nullopt, net::TransferFailure{}};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect could lead to a host whose addresses were not checked, so a 3xx answer goes to the
  // reader like any other.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kConnectLimit.count() * 1000));
  auto pinned = pinToCheckedAddresses(curl, *address, target_.addresses);

  net::CurlList lines;
  // Appending returns the head of the list, so ownership is handed out and taken back around the
  // call. libcurl does not copy the list, which must therefore outlive the transfer.
  for (const auto& line : headers) lines.reset(curl_slist_append(lines.release(), line.c_str()));
  if (lines) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines.get());

  Exchange exchange{curl, reader, {}};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBodyChunk);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
  // libcurl calls the progress function only when this option is 0; without it the read time limit
  // would not work.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
  auto code = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);  // the buffer ends with this call

  MediaExchange done;
  if (exchange.headArrived) done.head = exchange.head;
  // When the reader stops, libcurl reports an error code, but that is a wanted end: the head is
  // returned without a failure.
  if (code == CURLE_OK || exchange.stopped) return done;
  net::TransferFailure failure;
  failure.answered = exchange.headArrived;
  // libcurl does not fill the buffer for every error, so the general text for the code stands in.
  failure.text = errorText[0] ? errorText : curl_easy_strerror(code);
  failure.code = code;
  // Two limits meet here: the read limit kept by onProgress and the 20 s connect limit kept by
  // libcurl.
  if (exchange.timedOut || code == CURLE_OPERATION_TIMEDOUT) failure.kind = net::TransferFailure::Kind::TimedOut;
  done.failure = std::move(failure);
  return done;
}

std::expected<void, std::string> with_bearer(std::vector<std::string>& headers,
                                             const std::optional<std::string>& token) {
  if (!token) return {};
  // The header is built and checked before the list is touched, so a refused token leaves the
  // headers as they were.
  auto header = bearerHeader(*token);
  if (!header) return std::unexpected(header.error());
  headers.push_back(std::move(*header));
  return {};
}

std::string media_failure_text(const net::TransferFailure& failure, const std::optional<std::string>& token) {
  // The text depends on the kind and code of the failure; libcurl's own wording is not passed on.
  bool timedOut = failure.kind == net::TransferFailure::Kind::TimedOut;
  std::string_view detail = timedOut                         ? "the hub stopped answering"
                            : isConnectFailure(failure.code) ? "the hub cannot be reached"
                                                             : "the connection to the hub failed";
  std::string text = errorText(timedOut ? ErrorKind::Timeout : ErrorKind::Network, detail);
  // Redacted before logging, so the log and the caller get the same text.
  auto redacted = redact_secret(text, token);
  platform::logWarn(kRequestLogTarget, "hub media transfer failed: " + redacted);
  return redacted;
}

bool ShortAnswer::onChunk(std::string_view chunk) {
  // A chunk is taken whole or not at all; exactly 65,536 bytes in total still fit.
  if (bytes_.size() + chunk.size() > kLimit) return false;
  bytes_.append(chunk);
  return true;
}

std::string ShortAnswer::text(const std::optional<std::string>& token) const {
  // Redaction comes last, so it works on the text in the form that is passed on.
  return redact_secret(platform::withReplacementCharacters(bytes_), token);
}

}  // namespace verdalin::hub_client
