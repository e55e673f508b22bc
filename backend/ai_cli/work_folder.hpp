#pragma once
#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli_child.hpp"

namespace verdalin::ai_cli {

/// A run's own file or folder in the work folder, removed with everything in it however
/// the run ends.
class RemovedWhenDone {
 public:
  explicit RemovedWhenDone(std::filesystem::path path) : path_(std::move(path)) {}
  ~RemovedWhenDone() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RemovedWhenDone(const RemovedWhenDone&) = delete;
  RemovedWhenDone& operator=(const RemovedWhenDone&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Makes sure "verdalin-ai-cli" exists in `tempFolder` as a folder only this user
/// can enter (programs read settings from their working folder, and the temporary
/// folder is shared by every user of the machine), and gives its path.
std::expected<std::filesystem::path, std::string> prepare_work_folder(const std::filesystem::path& tempFolder);

/// `run_cli_child` in the shared work folder.
std::expected<CliChildOutput, std::string> run_cli_in_work_folder(const std::filesystem::path& tempFolder,
                                                                  const std::filesystem::path& program,
                                                                  const std::vector<std::string>& arguments,
                                                                  std::optional<std::string_view> input,
                                                                  std::chrono::seconds timeLimit);

}  // namespace verdalin::ai_cli
