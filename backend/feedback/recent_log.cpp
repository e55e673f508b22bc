#include "recent_log.hpp"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/utf8.hpp"

namespace verdalin::feedback {

std::string read_recent_log(const platform::App& app, std::uint64_t lines) {
  const auto& folders = app.folders();
  if (folders.appLog.empty() || lines == 0) return {};
  std::ifstream in(folders.appLog / (app.context().config.productName + ".log"), std::ios::binary);
  if (!in) return {};
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad() || !platform::isValidUtf8(text)) return {};

  std::vector<std::string_view> all;
  std::string_view rest = text;
  while (!rest.empty()) {
    auto end = rest.find('\n');
    auto line = rest.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    all.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  auto first = all.size() > lines ? all.size() - lines : 0;
  std::string out;
  for (auto i = first; i < all.size(); ++i) {
    if (i > first) out += '\n';
    out += all[i];
  }
  return out;
}

}  // namespace verdalin::feedback
