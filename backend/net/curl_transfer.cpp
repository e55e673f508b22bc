#include "curl_transfer.hpp"

#include <string_view>

namespace verdalin::net {
namespace {

struct Transfer {
  CURL* handle;
  std::size_t cap;
  std::string body;
  bool answered = false;
  bool overCap = false;
};

std::size_t onHeader(char* data, std::size_t, std::size_t size, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::string_view line(data, size);
  if (line != "\r\n" && line != "\n") return size;
  long status = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 200 || status < 100) transfer.answered = true;  // 1xx heads are interim
  return size;
}

std::size_t onBody(char* data, std::size_t, std::size_t size, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.body.size() + size > transfer.cap) {
    transfer.overCap = true;
    return 0;
  }
  transfer.body.append(data, size);
  return size;
}

}  // namespace

std::expected<RawAnswer, TransferFailure> performCollecting(CURL* handle, std::size_t cap) {
  Transfer transfer{handle, cap, {}, false, false};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  auto code = curl_easy_perform(handle);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);  // the buffer ends with this call
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return RawAnswer{status, std::move(transfer.body)};
  }
  TransferFailure failure;
  failure.answered = transfer.answered;
  failure.text = errorText[0] ? errorText : curl_easy_strerror(code);
  failure.code = code;
  if (transfer.overCap)
    failure.kind = TransferFailure::Kind::OverCap;
  else if (code == CURLE_OPERATION_TIMEDOUT)
    failure.kind = TransferFailure::Kind::TimedOut;
  return std::unexpected(std::move(failure));
}

}  // namespace verdalin::net
