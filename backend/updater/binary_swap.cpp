#include "binary_swap.hpp"

#include "platform/core/own_arguments.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <system_error>
#include <vector>

extern char** environ;

namespace verdalin::updater {
namespace fs = std::filesystem;
namespace {

std::string systemText(int error) { return std::error_code(error, std::generic_category()).message(); }

bool underSystemFolders(const fs::path& binary) {
  auto text = binary.string();
  if (text.starts_with("/usr/local/")) return false;
  for (const char* folder : {"/usr/", "/bin/", "/sbin/", "/lib/", "/opt/", "/snap/"})
    if (text.starts_with(folder)) return true;
  return false;
}

bool underVersionControl(fs::path folder) {
  std::error_code ignored;
  for (; !folder.empty(); folder = folder.parent_path()) {
    if (fs::exists(folder / ".git", ignored)) return true;
    if (folder == folder.root_path()) break;
  }
  return false;
}

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::expected<void, std::string> writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    auto written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return std::unexpected(systemText(errno));
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace

std::expected<void, std::string> check_replaceable(const fs::path& binary) {
  auto folder = binary.parent_path();
  if (underSystemFolders(binary))
    return std::unexpected("this copy of Verdalin was installed by the system's package manager, which updates it");
  if (underVersionControl(folder))
    return std::unexpected("this copy of Verdalin was built from source in a folder under version control");
  if (::access(binary.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK) != 0)
    return std::unexpected("this copy of Verdalin may not be changed by you");
  return {};
}

std::expected<void, std::string> replace_binary(const fs::path& binary, std::string_view content) {
  auto temporary = binary.parent_path() / ("." + binary.filename().string() + ".new");
  {
    ::unlink(temporary.c_str());  // what an install broken off left behind
    Descriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0755)};
    if (file.fd < 0) return std::unexpected(systemText(errno));
    if (auto written = writeAll(file.fd, content); !written) {
      ::unlink(temporary.c_str());
      return written;
    }
    if (::fsync(file.fd) != 0) {
      auto error = errno;
      ::unlink(temporary.c_str());
      return std::unexpected(systemText(error));
    }
  }
  if (::rename(temporary.c_str(), binary.c_str()) != 0) {
    auto error = errno;
    ::unlink(temporary.c_str());
    return std::unexpected(systemText(error));
  }
  Descriptor folder{::open(binary.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd >= 0) ::fsync(folder.fd);  // the rename itself survives a power cut
  return {};
}

std::expected<void, std::string> start_program(const fs::path& binary) {
  auto arguments = platform::ownArguments();
  if (arguments.empty()) arguments.push_back(binary.string());
  arguments[0] = binary.string();
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // the windows' and servers' descriptors stay here
  pid_t child = 0;
  int started = ::posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return std::unexpected("the new version could not be started: " + systemText(started));
  return {};
}

}  // namespace verdalin::updater
