#include "delete_tree.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "backend/db/db_error.hpp"
#include "backend/db/tree_registry.hpp"
#include "platform/core/user_path.hpp"
#include "tree_folder.hpp"

namespace verdalin::finder {

std::expected<void, std::string> delete_tree(db::Trees& trees, const std::string& path) {
  if (auto allowed = platform::checkUserPath(path); !allowed) return std::unexpected(allowed.error());
  auto folder = withoutTrailingSeparators(path);
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0)
    return std::unexpected(db::ioError(std::error_code(errno, std::generic_category())));
  if (!S_ISDIR(info.st_mode) || !isTreeFolder(folder)) return std::unexpected(path + " is not a tree folder");
  if (db::is_tree_open(trees, folder)) return std::unexpected("this tree is open");
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  if (error) return std::unexpected(db::ioError(error));
  return {};
}

}  // namespace verdalin::finder
