#pragma once
#include <mutex>
#include <set>
#include <string>

namespace verdalin::finder {

/// The tree folders and backup files the last disk scan found; only these may be deleted.
struct FinderScan {
  std::mutex lock;
  std::set<std::string> paths;
};

}  // namespace verdalin::finder
