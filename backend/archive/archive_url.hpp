#pragma once
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verdalin::archive {

/// The Open Archives API host every archive request goes to (a setting of the build).
std::string_view archiveApiHost();

/// Query parameters in the order they are sent; names may repeat.
using QueryPairs = std::vector<std::pair<std::string, std::string>>;

/// "https://<host><path>?name=value&…" with every name and value form-encoded, for the
/// search and show paths only; any other path is refused before anything else.
std::expected<std::string, std::string> archive_url(std::string_view path, const QueryPairs& query);

}  // namespace verdalin::archive
