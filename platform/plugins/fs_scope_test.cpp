/*
 * Checks that scope rules and requested paths meet at the same real place when the home folder is
 * reached through a link. The fixture builds a small tree on disk, since resolving links needs
 * real files, and the test runs a table of paths against one set of rules.
 */
#include "fs_scope.hpp"

#include <stdlib.h>

#include <gtest/gtest.h>

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

/// A scratch folder whose home is reached through a link, as when /home is a link to
/// another disk: <scratch>/disk/ann is the real home, <scratch>/home/ann links to it.
class LinkedHome : public testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` writes the generated name over the X characters, so this must be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/verdalin-scope-XXXXXX";
    scratch_ = ::mkdtemp(pattern);
    fs::create_directories(scratch_ / "disk/ann/.local/share/verdalin/trees");
    fs::create_directories(scratch_ / "disk/ann/.local/state/verdalin/webview");
    fs::create_directories(scratch_ / "home");
    fs::create_directory_symlink(scratch_ / "disk/ann", scratch_ / "home/ann");
    // The known folders keep the unresolved path through the link, so the test passes only if the
    // patterns are resolved too.
    folders_.home = scratch_ / "home/ann";
    folders_.appData = folders_.home / ".local/share/verdalin";
    folders_.appLocalData = folders_.home / ".local/state/verdalin";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  fs::path scratch_;
  KnownFolders folders_;
};

TEST_F(LinkedHome, FoldersAreComparedResolved) {
  ResolvedScope scope{{Json{{"path", "$APPDATA/**"}}, Json{{"path", "$APPLOCALDATA/**"}}},
                      {Json{{"path", "$APPLOCALDATA/webview/**"}}}};
  // The paths enter through the link and through the real folder and must get the same answer.
  // "new/folder" does not exist yet and is still allowed. "verdalin/../../.bashrc" climbs two
  // levels to `.local/.bashrc`, outside both allowed folders.
  struct Case {
    fs::path path;
    bool allowed;
  };
  const Case cases[] = {
      {scratch_ / "home/ann/.local/share/verdalin/trees/jansen.vdt", true},
      {scratch_ / "disk/ann/.local/share/verdalin/trees/jansen.vdt", true},
      {scratch_ / "home/ann/.local/share/verdalin/new/folder", true},
      {scratch_ / "home/ann/.local/state/verdalin/webview/cookies", false},
      {scratch_ / "disk/ann/.local/state/verdalin/webview/cookies", false},
      {scratch_ / "home/ann/.local/share/verdalin/../../.bashrc", false},
      {scratch_ / "home/ann/notes.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fsScopeAllows(scope, folders_, c.path), c.allowed) << c.path;
}

}  // namespace
}  // namespace verdalin::platform
