#pragma once
// Test support: the application with a program folder of the test's own, whose
// "resources" the test fills, and small files to stand for map packs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/app/test_app.hpp"

namespace verdalin::maps {

/// A program folder of its own, set before the application reads its folders.
class ProgramFolder {
 public:
  ProgramFolder() {
    char pattern[] = "/tmp/verdalin-program-XXXXXX";
    root_ = ::mkdtemp(pattern);
    std::filesystem::create_directories(resources());
    ::setenv("VERDALIN_RESOURCE_DIR", root_.c_str(), 1);
  }
  ~ProgramFolder() {
    ::unsetenv("VERDALIN_RESOURCE_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::filesystem::path resources() const { return root_ / "resources"; }

 private:
  std::filesystem::path root_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// The head of a PMTiles file of the given version and a body that tells files apart.
inline std::string pmtilesBytes(char version, const std::string& body) { return std::string("PMTiles") + version + body; }

/// The application around a program folder and a home of the test's own.
class MapCommandTest : public ::testing::Test {
 protected:
  std::filesystem::path mapsFolder() { return test.app().folders().appData / "maps"; }

  ProgramFolder program;  // first: the application reads it when it starts
  app::TestApp test;
};

}  // namespace verdalin::maps
