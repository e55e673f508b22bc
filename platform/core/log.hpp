#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace verdalin::platform {

enum class LogLevel { Error, Warn, Info, Debug, Trace };

/// The log file never grows past this, unless one record alone is longer.
inline constexpr std::uintmax_t kLogLimitBytes = 40000;

std::string_view levelName(LogLevel level);

/// One record as one line: "[date][time][target][LEVEL] message\n", UTC.
std::string formatLogLine(std::chrono::system_clock::time_point when, std::string_view target, LogLevel level,
                          std::string_view message);

/// Where records go besides standard output. Called once at start; a file that
/// already holds the limit or more is begun anew.
void openLogFile(const std::filesystem::path& file);

/// Writes one record to standard output and to the log file. Safe from any thread.
void writeLog(LogLevel level, std::string_view target, std::string_view message);

inline void logError(std::string_view target, std::string_view message) { writeLog(LogLevel::Error, target, message); }
inline void logWarn(std::string_view target, std::string_view message) { writeLog(LogLevel::Warn, target, message); }
inline void logInfo(std::string_view target, std::string_view message) { writeLog(LogLevel::Info, target, message); }
inline void logDebug(std::string_view target, std::string_view message) { writeLog(LogLevel::Debug, target, message); }

/// The log file's current path, empty before `openLogFile`.
std::filesystem::path logFilePath();

}  // namespace verdalin::platform
