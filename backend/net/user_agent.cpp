#include "user_agent.hpp"

namespace verdalin::net {

std::string_view appUserAgent() {
  return "Verdalin/" VERDALIN_VERSION " (genealogy desktop app; " VERDALIN_PROJECT_ADDRESS ")";
}

}  // namespace verdalin::net
