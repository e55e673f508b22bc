#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/app.hpp"

namespace verdalin::app {

/// The real application (configuration, states, plugins, dispatcher) around a
/// throwaway home folder, without a window: for tests that make calls as the page does.
class TestApp {
 public:
  TestApp();
  ~TestApp();

  platform::App& app() { return *app_; }
  const std::filesystem::path& home() const { return home_; }

  /// Makes one call from the main window's page and waits for its answer.
  platform::CommandAnswer call(const std::string& name, platform::Json args = platform::Json::object(),
                               std::string window = "main");

  /// Makes one call with its arguments as JSON text, read as the page's are, and waits for its answer.
  platform::CommandAnswer callWithText(const std::string& name, std::string_view arguments);

  /// Makes one call and gives its answer to come, as a page that does not wait.
  std::future<platform::CommandAnswer> send(const std::string& name, platform::Json args,
                                            std::string window = "main");

 private:
  std::future<platform::CommandAnswer> dispatch(const std::string& name, decltype(platform::CommandCall::payload) payload,
                                                std::string window);

  std::filesystem::path home_;
  std::unique_ptr<platform::WindowHost> host_;
  std::unique_ptr<platform::App> app_;
};

/// The error text of an answer, or "<no error>".
std::string errorOf(const platform::CommandAnswer& answer);

}  // namespace verdalin::app
