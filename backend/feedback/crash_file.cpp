#include "crash_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/core/fatal.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::feedback {

std::optional<std::filesystem::path> crash_file_path(const platform::App& app) {
  if (app.folders().appData.empty()) return std::nullopt;
  return app.folders().appData / "last-crash.txt";
}

void install_crash_hook(const platform::App& app) {
  auto path = crash_file_path(app);
  if (!path) return;
  platform::installFatalHandlers();
  auto previous = std::make_shared<platform::FatalHook>();
  *previous = platform::replaceFatalHook([file = *path, previous](const platform::FatalError& error) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    auto text = platform::describeFatal(error);
    // Plain system calls: this may run inside a signal handler.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      (void)!::write(fd, text.data(), text.size());
      ::close(fd);
    }
    if (*previous) (*previous)(error);
  });
}

std::optional<std::string> take_crash_file(const platform::App& app) {
  auto path = crash_file_path(app);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad() || !platform::isValidUtf8(text)) return std::nullopt;
  std::error_code ignored;
  std::filesystem::remove(*path, ignored);
  return text;
}

}  // namespace verdalin::feedback
