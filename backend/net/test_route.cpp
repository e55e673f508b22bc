#include "test_route.hpp"

namespace verdalin::net {

void TestRoute::set(std::string hostAndPort, std::string caFile) {
  std::lock_guard lock(mutex_);
  hostAndPort_ = std::move(hostAndPort);
  caFile_ = std::move(caFile);
}

CurlList TestRoute::apply(CURL* handle, std::string_view host) const {
  std::lock_guard lock(mutex_);
  if (hostAndPort_.empty()) return {};
  auto entry = std::string(host) + ":443:" + hostAndPort_;
  CurlList connectTo(curl_slist_append(nullptr, entry.c_str()));
  curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connectTo.get());
  curl_easy_setopt(handle, CURLOPT_CAINFO, caFile_.c_str());  // libcurl copies the text
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  return connectTo;
}

void HostRoute::set(std::string host, std::string hostAndPort, std::string caFile) {
  std::lock_guard lock(mutex_);
  host_ = hostAndPort.empty() ? std::string() : std::move(host);
  route_.set(std::move(hostAndPort), std::move(caFile));
}

CurlList HostRoute::apply(CURL* handle, std::string_view host) const {
  std::lock_guard lock(mutex_);
  if (host_.empty() || host != host_) return {};
  return route_.apply(handle, host);
}

}  // namespace verdalin::net
