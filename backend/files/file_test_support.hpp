#pragma once
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "file_commands.hpp"

namespace verdalin::testing {

/// The file's bytes as the test reads them itself, past every command.
inline std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// What `read_file` answers for the file, its bytes as text.
inline std::expected<std::string, std::string> readFileText(const std::string& file) {
  auto bytes = files::read_file(file);
  if (!bytes) return std::unexpected(bytes.error());
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace verdalin::testing
