#pragma once
#include <mutex>
#include <set>
#include <string>

namespace verdalin::finder {

/// The tree folders and backup files the last disk scan found; only these may be
/// deleted. Paths are kept in the form `scanKey` gives them.
struct FinderScan {
  std::mutex lock;
  std::set<std::string> paths;
};

/// One spelling for every way of writing a path: "/" and "\" both separate, and
/// doubled or trailing separators and "." steps make no difference.
std::string scanKey(std::string_view path);

}  // namespace verdalin::finder
