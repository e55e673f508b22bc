#pragma once
// Test support: an HTTPS stand-in (see stand_in_server.hpp) with a certificate of the test
// authority, on which a test builds the stand-in of a fixed outside host.
#include <httplib.h>

#include "backend/net/stand_in_server.hpp"
#include "backend/net/test_authority.hpp"

namespace verdalin::net {

class TlsStandIn : public StandInServer<httplib::SSLServer> {
 public:
  explicit TlsStandIn(const TestAuthority& authority)
      : StandInServer(authority.server.get(), authority.serverKey.get()) {}
};

}  // namespace verdalin::net
