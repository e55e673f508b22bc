/*
 * Sends single HTTP requests to a registered hub through libcurl and ends its session on this
 * computer. A request joins the path to the stored address, resolves and checks the host, and ties
 * the connection to those addresses before sending. Refusals before the curl handle exists are
 * only returned; later failures are also logged, with the token blanked out. Logout sends its own
 * request the same way but clears the local state whatever comes back.
 */
#include "hub_request.hpp"

#include <utility>

#include "backend/net/curl_transfer.hpp"
#include "hub_credentials.hpp"
#include "hub_register.hpp"
#include "pinned_connection.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/log.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::hub_client {

using platform::ErrorKind;
using platform::errorText;

namespace {

const std::string kTooLarge = errorText(ErrorKind::TooLarge, "the hub's answer is too large");

// Compares case-sensitively, so "get" is refused. The text ends up in the request line, so nothing
// outside this list may pass.
bool isAllowedMethod(std::string_view method) {
  return method == "GET" || method == "PUT" || method == "POST" || method == "PATCH" || method == "DELETE";
}

std::string requestErrorText(const net::TransferFailure& failure, std::chrono::seconds timeout) {
  if (failure.kind == net::TransferFailure::Kind::TimedOut)
    return errorText(ErrorKind::Timeout, "the hub did not answer within " + std::to_string(timeout.count()) + " s");
  if (isConnectFailure(failure.code)) return errorText(ErrorKind::Network, "the hub cannot be reached");
  return errorText(ErrorKind::Network, "the connection to the hub failed");
}

// Returns the same redacted text that it logs, so the caller's error does not carry the token
// either.
std::string logRequestFailure(const std::optional<std::string>& token, std::string_view failure) {
  auto redacted = redact_secret(failure, token);
  platform::logWarn(kRequestLogTarget, "hub request failed: " + redacted);
  return redacted;
}

}  // namespace

std::string redact_secret(std::string_view text, const std::optional<std::string>& secret) {
  // An empty secret would match at every position without moving on, and the loop below would not
  // end.
  if (!secret || secret->empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  // With the secret "tok", "a tok b tok" becomes "a [redacted] b [redacted]"; the search resumes
  // after each match.
  for (auto at = text.find(*secret); at != std::string_view::npos; at = text.find(*secret, from)) {
    out.append(text.substr(from, at - from)).append("[redacted]");
    from = at + secret->size();
  }
  out.append(text.substr(from));
  return out;
}

std::expected<HubReply, std::string> hub_request_send(const HubContext& context, const HubEntry& entry,
                                                      std::string_view method, std::string_view path,
                                                      const QueryPairs& query, const std::optional<std::string>& token,
                                                      const std::optional<platform::Json>& body) {
  // Loading the register does not check the address, so a malformed one first shows here.
  auto hub = WebAddress::parse(entry.url);
  if (!hub) return std::unexpected(std::string(kRegisterDamaged));
  auto address = join_hub_path(*hub, path, query);
  if (!address) return std::unexpected(address.error());
  auto checked = resolve_hub_addresses(*address, context.resolver);
  if (!checked) return std::unexpected(checked.error());
  if (!isAllowedMethod(method))
    return std::unexpected(errorText(ErrorKind::Refused, "method " + std::string(method) + " is not allowed"));

  net::Easy handle(curl_easy_init());
  if (!handle)
    return std::unexpected(logRequestFailure(token, errorText(ErrorKind::Network, "the connection to the hub failed")));
  CURL* curl = handle.get();
  auto url = address->text();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect therefore arrives as a plain 3xx answer, refused below, and the token is not
  // carried on to another address.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which a program with several threads needs.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(context.requestTimeout.count() * 1000));
  // Lets libcurl give up when the announced size is already over the cap; performCollecting gets
  // the same cap for what arrives.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(context.answerCap));
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  auto pinned = pinToCheckedAddresses(curl, *address, *checked);

  net::CurlList headers;
  // Appending returns the head of the list. The old head is released first, so that reset does not
  // free nodes still in use.
  auto addHeader = [&](const std::string& line) { headers.reset(curl_slist_append(headers.release(), line.c_str())); };
  if (token) {
    auto bearer = bearerHeader(*token);
    if (!bearer) return std::unexpected(logRequestFailure(token, bearer.error()));
    addHeader(*bearer);
  }
  std::string bodyText;
  // A JSON null counts as no body.
  bool sendsBody = body && !body->is_null();
  if (sendsBody) {
    try {
      // dump throws when a string in the body is not valid UTF-8.
      bodyText = body->dump();
    } catch (const nlohmann::json::exception&) {
      return std::unexpected(logRequestFailure(token, errorText(ErrorKind::Refused, "body not valid")));
    }
    addHeader("Content-Type: application/json");
  } else if (method == "POST") {
    addHeader("Content-Type:");  // libcurl would declare a form for the empty body
  }
  // A POST without body still sets the fields, with size 0, because that is what switches libcurl
  // to POST. libcurl does not copy the text, so bodyText must stay unchanged until the transfer
  // ends.
  if (method == "POST" || sendsBody) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodyText.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, bodyText.c_str());
  }
  std::string methodText(method);
  // PUT, PATCH and DELETE need their name set. A GET with a body does too, since setting the
  // fields has made it a POST.
  if (method != "GET" && method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, methodText.c_str());
  else if (method == "GET" && sendsBody) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "GET");
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

  auto answer = net::performCollecting(curl, context.answerCap);
  if (!answer) {
    // Either the collected bytes passed the cap or libcurl refused the announced size.
    bool tooLarge = answer.error().kind == net::TransferFailure::Kind::OverCap ||
                    answer.error().code == CURLE_FILESIZE_EXCEEDED;
    return std::unexpected(logRequestFailure(
        token, tooLarge ? std::string(kTooLarge) : requestErrorText(answer.error(), context.requestTimeout)));
  }
  // Other statuses, 4xx and 5xx included, are returned as a normal reply.
  if (answer->status >= 300 && answer->status <= 399)
    return std::unexpected(logRequestFailure(
        token, errorText(ErrorKind::Redirect, "the hub answered with a redirect (" + std::to_string(answer->status) +
                                                  "), which is not followed")));
  if (!platform::isValidUtf8(answer->body))
    return std::unexpected(logRequestFailure(token, errorText(ErrorKind::Network, "the hub's answer is not text")));
  return HubReply{static_cast<std::uint16_t>(answer->status), std::move(answer->body)};
}

// Without a signed-in user there is nothing to do and the call succeeds, so it can be repeated.
std::expected<void, std::string> hub_logout_session(const HubContext& context, const std::string& hubId) {
  auto entry = register_entry(context.registerPath, hubId);
  if (!entry) return std::unexpected(entry.error());
  if (!entry->user) return {};
  auto token = read_hub_token(context, hubId, *entry);
  if (!token) return std::unexpected(token.error());
  // The hub may be gone for good: its answer, or its silence, does not keep the
  // session alive on this computer.
  if (*token) (void)hub_request_send(context, *entry, "POST", "/v1/logout", {}, *token, std::nullopt);
  // The token goes before the user, because its key needs the user id from the entry. If removal
  // fails, the user stays registered and logout can be tried again.
  if (auto removed = context.credentials.remove(hub_credential_key(hubId, entry->user->id)); !removed)
    return std::unexpected(removed.error());
  return register_set_user(context.registerPath, hubId, std::nullopt);
}

}  // namespace verdalin::hub_client
