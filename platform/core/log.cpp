#include "log.hpp"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

namespace verdalin::platform {
namespace {

struct LogSink {
  std::mutex lock;
  std::filesystem::path file;
};

LogSink& sink() {
  static LogSink instance;
  return instance;
}

std::uintmax_t fileSize(const std::filesystem::path& file) {
  std::error_code error;
  auto size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

void appendToFile(const std::filesystem::path& file, std::string_view line) {
  auto size = fileSize(file);
  if (size > 0 && size + line.size() > kLogLimitBytes) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace

std::string_view levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "ERROR";
    case LogLevel::Warn: return "WARN";
    case LogLevel::Info: return "INFO";
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Trace: return "TRACE";
  }
  return "INFO";
}

std::string formatLogLine(std::chrono::system_clock::time_point when, std::string_view target, LogLevel level,
                          std::string_view message) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d][%02d:%02d:%02d]", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  std::string line;
  line.reserve(message.size() + target.size() + 40);
  line.append(stamp).append("[").append(target).append("][").append(levelName(level)).append("] ");
  line.append(message).append("\n");
  return line;
}

void openLogFile(const std::filesystem::path& file) {
  std::lock_guard guard(sink().lock);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (fileSize(file) >= kLogLimitBytes) std::filesystem::remove(file, error);
  sink().file = file;
}

void writeLog(LogLevel level, std::string_view target, std::string_view message) {
  auto line = formatLogLine(std::chrono::system_clock::now(), target, level, message);
  std::lock_guard guard(sink().lock);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  if (!sink().file.empty()) appendToFile(sink().file, line);
}

std::filesystem::path logFilePath() {
  std::lock_guard guard(sink().lock);
  return sink().file;
}

}  // namespace verdalin::platform
