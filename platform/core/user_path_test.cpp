/*
 * Tests the path rules on two levels. Value tables feed plain path texts to `isSensitivePath` and
 * `isPlantingPath`, which read only the text, so none of those paths has to exist. The other tests
 * build real folders and links in a scratch folder, because `checkUserPath` and
 * `checkUserWritePath` judge a path twice: as written and as the file system resolves it. The
 * write places are shared by the whole process, so the write tests set them through their fixture
 * before each test.
 */
#include "user_path.hpp"

#include <gtest/gtest.h>

#include "scratch_folder.hpp"

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

// One row of either table: `refused` is the value the function under test must return for `path`.
struct PathCase {
  std::string path;
  bool refused;
};

class SensitivePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SensitivePathTest, IsRefusedOrAllowed) { EXPECT_EQ(isSensitivePath(GetParam().path), GetParam().refused) << GetParam().path; }

// Names match as whole components after ASCII lowercasing, so `.SSH` is refused while `.sshkeys`
// and `.bashrc.bak` pass. Roots count only from the first component: `/etc` is refused,
// `/etcetera/x` is not, and `/data/Users/someone/Library` passes because `users` is not first.
// Runs need each of their components in sequence, which is why `.var/app` is refused and
// `.var/cache` is not. The last row gives its length, 17, because a plain literal would end at the
// NUL and test the allowed `/home/someone/a`.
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
  // Resolving sets aside `out.ged`, `deeper` and `new` until the scratch folder itself resolves,
  // then appends them again in reverse order of removal. The scratch folder must not lie in a
  // refused place, or this would fail.
  EXPECT_TRUE(checkUserPath(scratch / "new/deeper/out.ged"));
}

TEST(CheckUserPathTest, LinksIntoRefusedPlacesAreRefusedUnderTheNameAsWritten) {
  testing::ScratchFolder scratch;
  fs::create_directories(scratch.path() / "home" / ".ssh");
  fs::create_symlink(scratch.path() / "home" / ".ssh", scratch.path() / "keys");
  // `authorized_keys` is not created, so this link has no target and is resolved by reading the
  // link instead of by `fs::canonical`.
  fs::create_symlink(scratch.path() / "home" / ".ssh" / "authorized_keys", scratch.path() / "dangling");
  // Nothing in the written path is a refused name, so only the second, resolved check can refuse
  // it. The message must still show the link's name, not the place it leads to.
  EXPECT_EQ(checkUserPath(scratch / "keys").error(), "not an allowed path: " + scratch / "keys");
  // The link stands in the middle here: `id` and `new` are set aside, `keys` resolves to `.ssh`,
  // and the result is `.ssh/new/id`.
  EXPECT_EQ(checkUserPath(scratch / "keys/new/id").error(), "not an allowed path: " + scratch / "keys/new/id");
  EXPECT_EQ(checkUserPath(scratch / "dangling").error(), "not an allowed path: " + scratch / "dangling");
}

TEST(CheckUserPathTest, ALinkLoopIsNotFollowedForEver) {
  testing::ScratchFolder scratch;
  fs::create_symlink(scratch.path() / "b", scratch.path() / "a");
  fs::create_symlink(scratch.path() / "a", scratch.path() / "b");
  // Each link followed adds a hop, and after 41 of them the counter passes `kLinkHops` (40).
  // `resolved` then returns the path as given, which names nothing refused, so the check accepts
  // it.
  EXPECT_TRUE(checkUserPath(scratch / "a"));
}

// `/tmp` lies outside this home folder, so it frees nothing by itself; paths below it are allowed
// because the rule covers only the home folder.
const WritePlaces kPlaces{"/home/someone",
                          {"/home/someone/.local/share/nl.verdalin.desktop",
                           "/home/someone/.local/state/nl.verdalin.desktop", "/tmp"}};

class PlantingPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PlantingPathTest, IsRefusedOrAllowed) {
  EXPECT_EQ(isPlantingPath(GetParam().path, kPlaces), GetParam().refused) << GetParam().path;
}

// A path is planting when a component after the home folder starts with a dot and no own folder
// frees it. `.local/share` passes as a step on the way to an own folder, but `.local/state/x` is
// neither on the way nor inside. `nl.verdalin.desktopx` and `someoneelse` show that prefixes are
// compared by whole components, and `./.vimrc` that a `.` step is dropped first.
INSTANTIATE_TEST_SUITE_P(
    Paths, PlantingPathTest,
    ::testing::Values(
        // Files other programs run or read as settings at their start.
        PathCase{"/home/someone/.local/lib/python3.11/site-packages/x.pth", true},
        PathCase{"/home/someone/.bash_aliases", true}, PathCase{"/home/someone/.xsessionrc", true},
        PathCase{"/home/someone/.xprofile", true}, PathCase{"/home/someone/.pam_environment", true},
        PathCase{"/home/someone/.vimrc", true}, PathCase{"/home/someone/.local/share/applications/x.desktop", true},
        PathCase{"/home/someone/.config/autostart/x.desktop", true},
        PathCase{"/home/someone/Documents/.hidden/x", true}, PathCase{"/home/someone/Documents/.x.ged", true},
        PathCase{"/home/someone/./.vimrc", true},
        // The program's own folders, and the folders on the way to them.
        PathCase{"/home/someone/.local/share/nl.verdalin.desktop/recent-trees.json", false},
        PathCase{"/home/someone/.local/share/nl.verdalin.desktop", false},
        PathCase{"/home/someone/.local/share/nl.verdalin.desktop/.x", false},
        PathCase{"/home/someone/.local/state/nl.verdalin.desktop/logs/Verdalin.log", false},
        PathCase{"/home/someone/.local/share", false}, PathCase{"/home/someone/.local", false},
        PathCase{"/home/someone/.local/share/nl.verdalin.desktopx/x", true},
        PathCase{"/home/someone/.local/share/nl.verdalin/x", true},
        PathCase{"/home/someone/.local/state/x", true},
        // Names that are not hidden, and places outside the home folder.
        PathCase{"/home/someone/Documents/tree.ged", false},
        PathCase{"/home/someone/Stamboom/Jansen.verdalin/media/x.jpg", false},
        PathCase{"/home/someone/Documents/x.vimrc", false}, PathCase{"/home/someone", false},
        PathCase{"/home/someoneelse/.vimrc", false}, PathCase{"/tmp/verdalin-import-x/.x", false},
        PathCase{"/media/usb/.hidden/tree.ged", false}));

TEST(PlantingPathTest, TheTemporaryFolderFreesHiddenNamesOnlyBelowIt) {
  const WritePlaces inHome{"/home/someone", {"/home/someone/.cache/tmp"}};
  EXPECT_FALSE(isPlantingPath("/home/someone/.cache/tmp/verdalin-import-x/x.ged", inHome));
  // `.cache/other` shares only `.cache` with the own folder: neither path is a prefix of the
  // other, so the hidden name stays refused.
  EXPECT_TRUE(isPlantingPath("/home/someone/.cache/other", inHome));
  // A home folder inside the temporary folder, as in tests, keeps its rule.
  const WritePlaces homeInTemp{"/tmp/home", {"/tmp"}};
  // `/tmp` does not start with `/tmp/home`, so it is skipped as an own folder. If it counted, it
  // would free every hidden name in this home folder.
  EXPECT_TRUE(isPlantingPath("/tmp/home/.vimrc", homeInTemp));
  EXPECT_FALSE(isPlantingPath("/tmp/.x", homeInTemp));
}

// An empty home has no components, and every path starts with an empty run. Without the separate
// test for an empty home, hidden names anywhere would count as planting.
TEST(PlantingPathTest, WithoutAHomeFolderNothingIsPlanting) {
  EXPECT_FALSE(isPlantingPath("/home/someone/.vimrc", WritePlaces{}));
}

// Members are initialised in the order they are declared, so `scratch` must come before `home`,
// and `home` before `data`. The `data` folder is named but not created, which also covers writes
// to an own folder that does not exist yet.
class CheckUserWritePathTest : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  fs::path home = scratch.path() / "home";
  fs::path data = home / ".local/share/nl.verdalin.desktop";

  void SetUp() override {
    fs::create_directories(home / "Documents");
    fs::create_directories(home / ".local/share/applications");
    setWritePlaces({home, {data}});
  }
};

TEST_F(CheckUserWritePathTest, LinksToHiddenPlacesAreRefusedUnderTheNameAsWritten) {
  fs::create_symlink(home / ".local/share/applications", home / "Documents/apps");
  fs::create_symlink(home / ".xprofile", home / "Documents/profile");
  // Both names look harmless as written. The first resolves into `.local/share/applications`, the
  // second through a dangling link to `.xprofile`, and both are hidden places outside the own
  // folder.
  for (auto name : {"Documents/apps/x.desktop", "Documents/profile"}) {
    auto path = (home / name).string();
    EXPECT_EQ(checkUserWritePath(path).error(), "not an allowed path: " + path);
    // Neither target is on the sensitive lists; only the planting rule refuses them, and that rule
    // applies to writes alone.
    EXPECT_TRUE(checkUserPath(path)) << "reads stay allowed: " << path;
  }
  EXPECT_TRUE(checkUserWritePath((data / "x.json").string()));
  EXPECT_TRUE(checkUserWritePath((home / "Documents/tree.ged").string()));
}

TEST_F(CheckUserWritePathTest, AHomeFolderReachedThroughALinkKeepsItsRule) {
  fs::create_symlink(home, scratch.path() / "linked-home");
  // The link has to exist before this call, because the resolved spelling of the places is worked
  // out here and stored, not at each check.
  setWritePlaces({scratch.path() / "linked-home", {scratch.path() / "linked-home/.local/share/nl.verdalin.desktop"}});
  // As written, this path is outside `linked-home`, so the resolved comparison refuses it. The
  // next path is already refused as written.
  EXPECT_FALSE(checkUserWritePath((home / ".vimrc").string()));
  EXPECT_FALSE(checkUserWritePath((scratch.path() / "linked-home/.vimrc").string()));
  EXPECT_TRUE(checkUserWritePath((data / "x.json").string()));
}

}  // namespace
}  // namespace verdalin::platform
