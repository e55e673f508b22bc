#include "outside_get.hpp"

#include "user_agent.hpp"

namespace verdalin::net {

long RequestTimeLimit::milliseconds() const {
#ifdef VERDALIN_TEST_BUILD
  if (auto shortened = shortenedMs_.load()) return shortened;
#endif
  return seconds_ * 1000L;
}

void setOutsideGet(CURL* handle, const std::string& address, const RequestTimeLimit& limit) {
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect is an answer like any other
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, limit.milliseconds());
  curl_easy_setopt(handle, CURLOPT_USERAGENT, appUserAgent().data());  // a literal: ends in a NUL
}

}  // namespace verdalin::net
