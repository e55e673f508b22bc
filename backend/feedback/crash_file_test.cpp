#include "backend/feedback/crash_file.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "backend/app/lib.hpp"
#include "backend/app/test_app.hpp"
#include "platform/core/fatal.hpp"

namespace verdalin::feedback {
namespace {

struct CrashCase {
  const char* name;
  void (*crash)();
  const char* expectedText;
};

class CrashHook : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashHook, LeavesTheCrashTextForTheNextStart) {
  // Forked, so the dying child writes into this test's home folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  app::TestApp test;
  EXPECT_DEATH(
      {
        install_crash_hook(test.app());
        GetParam().crash();
      },
      "panicked at");
  auto text = take_crash_file(test.app());
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->starts_with("panicked at ")) << *text;
  EXPECT_NE(text->find(GetParam().expectedText), std::string::npos) << *text;
  EXPECT_FALSE(take_crash_file(test.app()).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashHook,
    ::testing::Values(CrashCase{"fatalError", [] { platform::fatalError("the window could not be built"); },
                                "crash_file_test.cpp:"},
                      CrashCase{"uncaughtException", [] { std::thread([] { throw std::runtime_error("unexpected end of data"); }).join(); },
                                ":\nunexpected end of data"},
                      CrashCase{"fatalSignal", [] { std::raise(SIGSEGV); }, ":\nfatal signal SIGSEGV"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(SetupHook, AConfigurationWithoutTheMainWindowStopsTheStart) {
  app::TestApp test;
  auto context = test.app().context();
  context.config.windows.clear();
  platform::App bare(std::move(context), test.app().folders(), {}, {}, {});
  auto result = app::setup_app(bare);
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().starts_with("main window missing from ")) << result.error();
}

// The inline command that hands the crash text to the page, through the real dispatcher.
TEST(TakeCrash, HandsTheTextOverOnce) {
  app::TestApp test;
  auto file = *crash_file_path(test.app());
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "panicked at src/x.cpp:1:2:\nboom";
  EXPECT_EQ(std::get<platform::Json>(test.call("take_crash")), platform::Json("panicked at src/x.cpp:1:2:\nboom"));
  EXPECT_EQ(std::get<platform::Json>(test.call("take_crash")), platform::Json());
}

}  // namespace
}  // namespace verdalin::feedback
