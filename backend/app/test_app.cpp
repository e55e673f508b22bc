#include "test_app.hpp"

#include <unistd.h>

#include <cstdlib>
#include <future>

#include "platform/core/page_arguments.hpp"
#include "lib.hpp"

namespace verdalin::app {
namespace {

class NoWindows final : public platform::WindowHost {
 public:
  std::expected<void, std::string> createWindow(const platform::WindowConfig&) override { return {}; }
  void exit(int) override {}
  void restart() override {}
};

}  // namespace

TestApp::TestApp() {
  char pattern[] = "/tmp/verdalin-test-XXXXXX";
  home_ = ::mkdtemp(pattern);
  ::setenv("HOME", home_.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (home_ / ".local/state").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
  ::setenv("TMPDIR", (home_ / "tmp").c_str(), 1);
  std::filesystem::create_directories(home_ / "tmp");
  app_ = build_app();
  host_ = std::make_unique<NoWindows>();
  app_->attachHost(*host_);
  if (auto started = app_->start(); !started) throw std::runtime_error(started.error());
}

TestApp::~TestApp() {
  app_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

platform::CommandAnswer TestApp::call(const std::string& name, platform::Json args, std::string window) {
  return send(name, std::move(args), std::move(window)).get();
}

platform::CommandAnswer TestApp::callWithText(const std::string& name, std::string_view arguments) {
  auto parsed = platform::PageArguments::parse(arguments);
  if (!parsed) return platform::ErrorText{parsed.error()};
  return dispatch(name, std::move(*parsed), "main").get();
}

std::future<platform::CommandAnswer> TestApp::send(const std::string& name, platform::Json args, std::string window) {
  return dispatch(name, std::move(args), std::move(window));
}

std::future<platform::CommandAnswer> TestApp::dispatch(const std::string& name,
                                                       decltype(platform::CommandCall::payload) payload,
                                                       std::string window) {
  auto promise = std::make_shared<std::promise<platform::CommandAnswer>>();
  platform::CommandCall call;
  call.name = name;
  call.payload = std::move(payload);
  call.window = std::move(window);
  call.respond = [promise](platform::CommandAnswer answer) { promise->set_value(std::move(answer)); };
  auto future = promise->get_future();
  app_->handleCall(std::move(call));
  return future;
}

std::string errorOf(const platform::CommandAnswer& answer) {
  if (auto* error = std::get_if<platform::ErrorText>(&answer)) return error->text;
  return "<no error>";
}

}  // namespace verdalin::app
