#include "outside_get.hpp"

#include "user_agent.hpp"

namespace verdalin::net {

void setOutsideGet(CURL* handle, const std::string& address, const ShortenableLimit& limit) {
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect is an answer like any other
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.get().count()));
  curl_easy_setopt(handle, CURLOPT_USERAGENT, appUserAgent().data());  // a literal: ends in a NUL
}

}  // namespace verdalin::net
