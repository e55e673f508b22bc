#include "platform/core/log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("verdalin-log-test-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "Verdalin.log";
  }
  void TearDown() override { fs::remove_all(folder); }

  void fill(std::size_t bytes) {
    std::ofstream out(file, std::ios::binary);
    out << std::string(bytes, 'x');
  }

  fs::path folder;
  fs::path file;
};

TEST_F(LogFileTest, LineHasDateTimeTargetLevelAndMessage) {
  auto when = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours{5} +
              std::chrono::minutes{6} + std::chrono::seconds{7};
  EXPECT_EQ(formatLogLine(when, "verdalin_lib::db", LogLevel::Warn, "slow"),
            "[2026-03-04][05:06:07][verdalin_lib::db][WARN] slow\n");
}

TEST_F(LogFileTest, AFileOfTheLimitIsBegunAnewAtStart) {
  fill(kLogLimitBytes);
  openLogFile(file);
  EXPECT_FALSE(fs::exists(file));
  writeLog(LogLevel::Info, "t", "first");
  EXPECT_LT(fs::file_size(file), 100u);
}

TEST_F(LogFileTest, AFileJustUnderTheLimitIsContinuedUntilARecordWouldPassIt) {
  fill(kLogLimitBytes - 1);
  openLogFile(file);
  EXPECT_EQ(fs::file_size(file), kLogLimitBytes - 1);
  writeLog(LogLevel::Info, "t", "next");
  // The record did not fit: the file was begun anew with it as its first line.
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  EXPECT_TRUE(std::regex_match(line, std::regex(R"(\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[t\]\[INFO\] next)")));
}

TEST_F(LogFileTest, ARecordThatFitsExactlyIsAppended) {
  openLogFile(file);
  auto lineSize = formatLogLine(std::chrono::system_clock::now(), "t", LogLevel::Info, "m").size();
  fill(kLogLimitBytes - lineSize);
  writeLog(LogLevel::Info, "t", "m");
  EXPECT_EQ(fs::file_size(file), kLogLimitBytes);
}

TEST_F(LogFileTest, ARecordLongerThanTheLimitIsWrittenWholeToAnEmptyFile) {
  openLogFile(file);
  writeLog(LogLevel::Error, "t", std::string(kLogLimitBytes + 10, 'y'));
  EXPECT_GT(fs::file_size(file), kLogLimitBytes);
}

}  // namespace
}  // namespace verdalin::platform
