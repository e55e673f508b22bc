#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace verdalin::ai_cli::testing
