#pragma once
#include <curl/curl.h>

#include <cstddef>
#include <expected>
#include <memory>
#include <string>

namespace verdalin::net {

struct EasyFree {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyFree>;
using CurlList = std::unique_ptr<curl_slist, ListFree>;

/// A whole answer as it came: any status, also a redirect or an error status.
struct RawAnswer {
  long status = 0;
  std::string body;
};

/// Why an exchange brought no whole answer.
struct TransferFailure {
  enum class Kind { TimedOut, OverCap, Failed };
  Kind kind = Kind::Failed;
  /// A final answer head had come before the failure (1xx heads do not count).
  bool answered = false;
  /// libcurl's own words for the failure, and its code.
  std::string text;
  CURLcode code = CURLE_OK;
};

/// Runs a handle whose request options are set, collecting the body. A body longer
/// than `cap` bytes ends the transfer at once, so a runaway server cannot fill the memory.
std::expected<RawAnswer, TransferFailure> performCollecting(CURL* handle, std::size_t cap);

}  // namespace verdalin::net
