#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/app.hpp"

namespace verdalin::testing {

/// A fresh folder below the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "verdalin-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

/// An application handle without window or configuration, its folders inside `root`.
inline std::unique_ptr<platform::App> appIn(const std::filesystem::path& root) {
  platform::KnownFolders folders;
  folders.home = root / "home";
  folders.appData = root / "data";
  folders.temp = root / "temp";
  std::filesystem::create_directories(folders.temp);
  return std::make_unique<platform::App>(platform::AppContext{}, folders, platform::SharedStates{},
                                         std::vector<std::unique_ptr<platform::Plugin>>{}, platform::AppHandlers{});
}

}  // namespace verdalin::testing
