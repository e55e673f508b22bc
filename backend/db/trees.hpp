#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace verdalin::db {

class TreeConnection;

/// The open tree databases by tree id, behind the one lock every database
/// operation holds for its whole length.
struct Trees {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<TreeConnection>> open;
};

}  // namespace verdalin::db
