#include "tree_folder.hpp"

namespace verdalin::finder {

bool isTreeFolder(const std::filesystem::path& path) {
  std::error_code error;
  return path.extension() == ".verdalin" && std::filesystem::is_regular_file(path / "tree.sqlite", error);
}

std::filesystem::path withoutTrailingSeparators(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  return std::filesystem::path(path);
}

}  // namespace verdalin::finder
