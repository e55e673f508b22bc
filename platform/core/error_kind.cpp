#include "error_kind.hpp"

namespace verdalin::platform {
namespace {

std::string_view word(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Refused:
      return "refused";
    case ErrorKind::HostRefused:
      return "host_refused";
    case ErrorKind::Network:
      return "network";
    case ErrorKind::Timeout:
      return "timeout";
    case ErrorKind::Offline:
      return "offline";
    case ErrorKind::TooLarge:
      return "too_large";
    case ErrorKind::Redirect:
      return "redirect";
    case ErrorKind::NotRegistered:
      return "not_registered";
    case ErrorKind::Keychain:
      return "keychain";
    case ErrorKind::HubServer:
      return "hub_server";
    case ErrorKind::Cancelled:
      return "cancelled";
    case ErrorKind::File:
      return "file";
    case ErrorKind::Hash:
      return "hash";
    case ErrorKind::Map:
      return "map";
    case ErrorKind::TileJson:
      return "tilejson";
    case ErrorKind::Tile:
      return "tile";
    case ErrorKind::OnlineMap:
      return "online map";
    case ErrorKind::Gazetteer:
      return "gazetteer";
    case ErrorKind::BadQuery:
      return "bad_query";
    case ErrorKind::NoKey:
      return "no_key";
    case ErrorKind::BadRequest:
      return "bad_request";
    case ErrorKind::BadResponse:
      return "bad_response";
    case ErrorKind::CliMissing:
      return "cli_missing";
    case ErrorKind::CliLogin:
      return "cli_login";
    case ErrorKind::RateLimit:
      return "rate_limit";
    case ErrorKind::Server:
      return "server";
  }
  return "unknown";
}

}  // namespace

std::string errorText(ErrorKind kind, std::string_view detail) {
  std::string_view kindWord = word(kind);
  std::string text;
  text.reserve(kindWord.size() + 2 + detail.size());
  text.append(kindWord).append(": ").append(detail);
  return text;
}

}  // namespace verdalin::platform
