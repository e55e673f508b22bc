#include "user_path.hpp"

#include <gtest/gtest.h>

#include "scratch_folder.hpp"

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

struct PathCase {
  std::string path;
  bool refused;
};

class SensitivePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SensitivePathTest, IsRefusedOrAllowed) { EXPECT_EQ(isSensitivePath(GetParam().path), GetParam().refused) << GetParam().path; }

INSTANTIATE_TEST_SUITE_P(
    Paths, SensitivePathTest,
    ::testing::Values(PathCase{"/home/someone/Documents/tree.ged", false}, PathCase{"/home/someone/.ssh/id_ed25519", true},
                      PathCase{"/home/someone/.SSH", true}, PathCase{"/work/.config/x", true},
                      PathCase{"/home/someone/.sshkeys", false}, PathCase{"/home/someone/.bashrc.bak", false},
                      PathCase{"/home/someone/.bashrc", true}, PathCase{"/home/someone/.profile", true},
                      PathCase{"/home/someone/.bash_profile", true}, PathCase{"/home/someone/.gnupg/x", true},
                      PathCase{"/Users/someone/Library/file", true}, PathCase{"/data/Users/someone/Library", false},
                      PathCase{"tree.ged", true}, PathCase{"relative/tree.ged", true}, PathCase{"/a/../b", true},
                      PathCase{"/a/./b", false}, PathCase{"/etc/hosts", true}, PathCase{"/etc", true},
                      PathCase{"/etcetera/x", false}, PathCase{"/usr", true}, PathCase{"/usrx/y", false},
                      PathCase{"/System/x", true}, PathCase{"/private/var/db/x", true}, PathCase{"/dev/sda", true},
                      PathCase{"/proc/self/environ", true}, PathCase{"/sys/kernel", true}, PathCase{"/boot/vmlinuz", true},
                      PathCase{"/root/tree.verdalin", true}, PathCase{"/home/someone/.local/share/keyrings/login.keyring", true},
                      PathCase{"/home/someone/.local/share/nl.verdalin/x", false}, PathCase{"/home/someone/.local/bin/ls", true},
                      PathCase{"/home/someone/.mozilla/firefox/x.default", true},
                      PathCase{"/home/someone/.config/google-chrome/Default", true},
                      PathCase{"/home/someone/.config/autostart/x.desktop", true},
                      PathCase{"/home/someone/snap/firefox/common", true}, PathCase{"/home/someone/snap/other", false},
                      PathCase{"/home/someone/snap/brave/common/Default/Cookies", true},
                      PathCase{"/home/someone/.var/app/com.google.Chrome/config/google-chrome/Default", true},
                      PathCase{"/home/someone/.var/app", true}, PathCase{"/home/someone/.var/cache", false},
                      PathCase{"/home/someone/.local/share/epiphany/cookies.sqlite", true},
                      PathCase{"/home/someone/.local/share/Epiphany", true},
                      PathCase{"/home/someone/.local/share/epiphany-notes/x", false},
                      PathCase{"/home/someone/.claude/.credentials.json", true},
                      PathCase{"/home/someone/.codex/auth.json", true},
                      PathCase{"/home/someone/.claude/local/claude", true},
                      PathCase{"/home/someone/.nvm/versions/node/v20.1.0/bin/codex", true},
                      PathCase{"/home/someone/.npm-global/bin/claude", true},
                      PathCase{"/home/someone/.local/share/claude/bin/claude", true},
                      PathCase{"/home/someone/n/bin/codex", true}, PathCase{"/home/someone/n/notes.txt", false},
                      PathCase{"/home/someone/Documents/claude/notes.txt", false},
                      PathCase{std::string("/home/someone/a\0b", 17), true}));

TEST(CheckUserPathTest, AMissingTailIsResolvedThroughTheDeepestExistingFolder) {
  testing::ScratchFolder scratch;
  EXPECT_TRUE(checkUserPath(scratch / "new/deeper/out.ged"));
}

TEST(CheckUserPathTest, LinksIntoRefusedPlacesAreRefusedUnderTheNameAsWritten) {
  testing::ScratchFolder scratch;
  fs::create_directories(scratch.path() / "home" / ".ssh");
  fs::create_symlink(scratch.path() / "home" / ".ssh", scratch.path() / "keys");
  fs::create_symlink(scratch.path() / "home" / ".ssh" / "authorized_keys", scratch.path() / "dangling");
  EXPECT_EQ(checkUserPath(scratch / "keys").error(), "not an allowed path: " + scratch / "keys");
  EXPECT_EQ(checkUserPath(scratch / "keys/new/id").error(), "not an allowed path: " + scratch / "keys/new/id");
  EXPECT_EQ(checkUserPath(scratch / "dangling").error(), "not an allowed path: " + scratch / "dangling");
}

TEST(CheckUserPathTest, ALinkLoopIsNotFollowedForEver) {
  testing::ScratchFolder scratch;
  fs::create_symlink(scratch.path() / "b", scratch.path() / "a");
  fs::create_symlink(scratch.path() / "a", scratch.path() / "b");
  EXPECT_TRUE(checkUserPath(scratch / "a"));
}

}  // namespace
}  // namespace verdalin::platform
