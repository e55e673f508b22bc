#include "serve_policy.hpp"

namespace verdalin::platform {

std::string servedContentSecurityPolicy(std::string_view policy) {
  std::string served(policy);
  constexpr std::string_view directive = "frame-src";
  for (std::size_t at = served.find(directive); at != std::string::npos; at = served.find(directive, at + 1)) {
    bool startsDirective = at == 0 || served[at - 1] == ' ' || served[at - 1] == ';';
    std::size_t end = at + directive.size();
    if (!startsDirective || (end < served.size() && served[end] != ' ' && served[end] != ';')) continue;
    auto stop = served.find(';', end);
    if (stop == std::string::npos) stop = served.size();
    if (std::string_view(served).substr(end, stop - end).find("'self'") == std::string_view::npos)
      served.insert(end, " 'self'");
    return served;
  }
  return served;
}

}  // namespace verdalin::platform
