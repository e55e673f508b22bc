#pragma once
#include <string>
#include <string_view>

namespace verdalin::platform {

/// The kinds of error text that travel between the halves: the page takes the word
/// before the first colon as the kind and maps it, per feature, to a message. Kinds
/// made at run time (a refused hub login gives "hub_" and the hub's own code) are not
/// among them.
enum class ErrorKind {
  Refused,        // a local rule refused the request before anything was sent
  HostRefused,    // an outgoing address is not the expected one
  Network,        // no connection, a failed one, or an unreadable answer
  Timeout,        // no answer within the time limit
  Offline,        // the online tile source cannot be reached
  TooLarge,       // a file or an answer exceeds its size cap
  Redirect,       // the hub answered with a redirect, which is never followed
  NotRegistered,  // the hub is not registered on this device
  Keychain,       // the operating system's credential store failed
  HubServer,      // the hub's login answer lacks the token or the account
  Cancelled,      // the user did not confirm
  File,           // a local file cannot be read, written or named
  Hash,           // a media hash is missing or does not match
  Map,            // map packs
  TileJson,       // the online tile description
  Tile,           // an online tile
  OnlineMap,      // the online tile service answered an unexpected status or too much
  Gazetteer,      // the offline gazetteer
  BadQuery,       // a geocoding query
  NoKey,          // AI requests and AI command-line runs, from here on
  BadRequest,
  BadResponse,
  CliMissing,
  CliLogin,
  RateLimit,
  Server,
};

/// The error text "word: detail" of the kind, as the page receives it
/// (errorText(ErrorKind::HostRefused, "x") is "host_refused: x").
std::string errorText(ErrorKind kind, std::string_view detail);

}  // namespace verdalin::platform
