#include "file_patterns.hpp"

namespace verdalin::platform::gtk {

std::string extensionPattern(std::string_view extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (char c : extension) {
    char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    if (lower >= 'a' && lower <= 'z') {
      pattern += '[';
      pattern += lower;
      pattern += char(lower - 'a' + 'A');
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      // Taken literally: an extension names one suffix, not a pattern of its own.
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

}  // namespace verdalin::platform::gtk
