/*
 * Prepares one private folder under the temporary folder and runs command line programs in it.
 * Each run goes through the preparation first, so the checks on owner and permissions are repeated
 * every time, and the program is not started if one of them fails.
 */
#include "work_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/error_kind.hpp"

namespace verdalin::ai_cli {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr const char* kWorkFolderName = "verdalin-ai-cli";

}  // namespace

std::expected<std::filesystem::path, std::string> prepare_work_folder(const std::filesystem::path& tempFolder) {
  auto fail = [](const std::string& why) {
    return std::unexpected(errorText(ErrorKind::Network, "cannot create work dir: " + why));
  };
  std::error_code error;
  std::filesystem::create_directories(tempFolder, error);
  if (error) return fail(error.message());
  std::filesystem::path folder = tempFolder / kWorkFolderName;
  // An existing name is no failure at this point, since later runs find the folder already made.
  // The checks below decide whether it can be used.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(std::generic_category().message(errno));
  // Another user may have made the name first (a folder, or a link to one of theirs):
  // a program must never start in a folder someone else can fill.
  struct stat facts {};
  // lstat looks at the name itself: a link shows up as a link and fails the folder test, where
  // stat would report the folder it points to.
  if (::lstat(folder.c_str(), &facts) != 0) return fail(std::generic_category().message(errno));
  if (!S_ISDIR(facts.st_mode) || facts.st_uid != ::geteuid())
    return fail(folder.string() + " is not a folder of this user");
  // 077 covers the bits of group and others. 0755 & 077 is 055, so the mode is set back to 0700; a
  // folder that already has 0700 gives 0 and is left as it is.
  if ((facts.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
    return fail(std::generic_category().message(errno));
  return folder;
}

std::expected<CliChildOutput, std::string> run_cli_in_work_folder(const std::filesystem::path& tempFolder,
                                                                  const std::filesystem::path& program,
                                                                  const std::vector<std::string>& arguments,
                                                                  std::optional<std::string_view> input,
                                                                  std::chrono::seconds timeLimit) {
  auto folder = prepare_work_folder(tempFolder);
  if (!folder) return std::unexpected(folder.error());
  return run_cli_child(program, arguments, *folder, input, timeLimit);
}

}  // namespace verdalin::ai_cli
