#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/app/test_app.hpp"

namespace verdalin::ai_cli::testing {

/// Writes a small shell program that tests run in place of a real one; its folders are made.
inline std::filesystem::path writeProgram(const std::filesystem::path& file, const std::string& body,
                                          mode_t mode = 0755) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "#!/bin/sh\n" << body << "\n";
  ::chmod(file.c_str(), mode);
  return file;
}

inline std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A program that notes in `records` its arguments ("args", one "[argument]" line each),
/// its input ("stdin"), its working folder ("cwd") and the files there (copied into
/// "files"), then prints the text of "records/output" and exits with `exitCode`.
/// `prelude` runs first, to answer other calls (a login check) before anything is noted.
inline std::filesystem::path writeRecordingProgram(const std::filesystem::path& file,
                                                   const std::filesystem::path& records, const std::string& output,
                                                   int exitCode = 0, const std::string& prelude = "") {
  std::filesystem::create_directories(records / "files");
  std::ofstream(records / "output", std::ios::binary | std::ios::trunc) << output;
  std::string r = "'" + records.string() + "'";
  return writeProgram(file, prelude + "\n"
                            ": > " + r + "/args\n"
                            "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> " + r + "/args; done\n"
                            "cat > " + r + "/stdin\n"
                            "pwd > " + r + "/cwd\n"
                            "for f in *; do [ -f \"$f\" ] && cp \"$f\" " + r + "/files/; done\n"
                            "cat " + r + "/output\n"
                            "exit " + std::to_string(exitCode));
}

/// The lines "[argument]" a recording program noted, as the arguments.
inline std::vector<std::string> recordedArguments(const std::filesystem::path& records) {
  std::vector<std::string> arguments;
  std::string text = contentOf(records / "args");
  for (std::size_t at = 0; at < text.size();) {
    auto end = text.find("]\n[", at);
    if (end == std::string::npos) end = text.size() - 2;
    arguments.push_back(text.substr(at + 1, end - at - 1));
    at = end + 2;
  }
  return arguments;
}

/// Keeps the variables the test application points at a folder it removes, and puts
/// them back, so the tests that follow in this process find their folders.
class SavedEnvironment {
 public:
  SavedEnvironment() {
    for (const char* name : {"HOME", "TMPDIR", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~SavedEnvironment() {
    for (const auto& [name, value] : saved_) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  SavedEnvironment(const SavedEnvironment&) = delete;
  SavedEnvironment& operator=(const SavedEnvironment&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

/// The real application for calls as the page makes them.
class TestApp : private SavedEnvironment, public app::TestApp {};

}  // namespace verdalin::ai_cli::testing
