/*
 * Checks the rules for serving files: which paths are protected, how links and the scope affect
 * reading, and which media type and policy an answer carries. The path and type rules run as
 * tables of cases on plain strings. The reading tests need real files and links, so their fixture
 * builds a small home folder on disk and removes it afterwards.
 */
#include "asset_access.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace verdalin::platform {
namespace {

struct PathCase {
  const char* path;
  bool protectedPath;
};

class ProtectedPath : public testing::TestWithParam<PathCase> {};

TEST_P(ProtectedPath, RefusesKeysAndSystemTrees) {
  EXPECT_EQ(isProtectedSystemPath(GetParam().path, "/home/ann"), GetParam().protectedPath) << GetParam().path;
}

// The refused cases include the protected folders themselves and a path that reaches .ssh through
// "..". The last ones are near misses: .sshx, /etcetera and /devices share only leading letters
// with a protected name, and another user's .ssh is not below the home given here.
INSTANTIATE_TEST_SUITE_P(Paths, ProtectedPath,
                         testing::Values(PathCase{"/home/ann/.ssh/id_rsa", true}, PathCase{"/home/ann/.ssh", true},
                                         PathCase{"/home/ann/.gnupg/private-keys-v1.d/x.key", true},
                                         PathCase{"/home/ann/trees/media/../../.ssh/id_rsa", true},
                                         PathCase{"/etc/shadow", true}, PathCase{"/proc/self/environ", true},
                                         PathCase{"/sys/kernel", true}, PathCase{"/dev/sda", true},
                                         PathCase{"/root/.bashrc", true}, PathCase{"/boot/vmlinuz", true},
                                         PathCase{"/home/ann/trees/Jansen/media/photo.jpg", false},
                                         PathCase{"/home/ann/.sshx/photo.jpg", false},
                                         PathCase{"/home/other/.ssh/photo.jpg", false},
                                         PathCase{"/etcetera/photo.jpg", false}, PathCase{"/devices/a.png", false}));

class AssetReadable : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    home_ = std::filesystem::temp_directory_path() / ("asset-access-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home_ / "tree" / "media");
    std::filesystem::create_directories(home_ / ".ssh");
    std::ofstream(home_ / "tree" / "media" / "photo.jpg") << "jpeg";
    std::ofstream(home_ / ".ssh" / "id_rsa") << "key";
    // The whole home is allowed, .ssh included, so a refused key shows the protection at work and
    // not a gap in the scope.
    scope_.allowFolder(home_);
  }
  void TearDown() override { std::filesystem::remove_all(home_); }

  std::filesystem::path home_;
  AssetScope scope_;
};

TEST_F(AssetReadable, AMediaFileInsideTheScopePasses) {
  EXPECT_TRUE(isAssetReadable(home_ / "tree" / "media" / "photo.jpg", scope_, home_));
}

TEST_F(AssetReadable, KeysInsideTheScopeAreRefused) {
  EXPECT_FALSE(isAssetReadable(home_ / ".ssh" / "id_rsa", scope_, home_));
}

TEST_F(AssetReadable, ALinkIntoTheKeysIsRefused) {
  // The link's own path names no protected folder and passes the first check; only the resolved
  // path shows where it leads.
  std::filesystem::create_symlink(home_ / ".ssh" / "id_rsa", home_ / "tree" / "media" / "innocent.jpg");
  EXPECT_FALSE(isAssetReadable(home_ / "tree" / "media" / "innocent.jpg", scope_, home_));
}

TEST_F(AssetReadable, PathsOutsideTheScopeOrRelativeAreRefused) {
  // This path is absolute and in no protected folder, so the scope alone refuses it.
  EXPECT_FALSE(isAssetReadable("/usr/share/doc", scope_, home_));
  // Refused for being relative, before any link or folder is looked at.
  EXPECT_FALSE(isAssetReadable("tree/media/photo.jpg", scope_, home_));
}

struct TypeCase {
  const char* path;
  const char* type;
};

class AssetType : public testing::TestWithParam<TypeCase> {};

TEST_P(AssetType, FollowsTheExtensionInAnyCase) { EXPECT_EQ(assetMimeType(GetParam().path), GetParam().type); }

// The upper-case .JPG needs the lowering step to match the table. A .html file is not in the table
// and gets the general type, like a file with no extension.
INSTANTIATE_TEST_SUITE_P(Files, AssetType,
                         testing::Values(TypeCase{"/m/a.JPG", "image/jpeg"}, TypeCase{"/m/a.jpeg", "image/jpeg"},
                                         TypeCase{"/m/scan.pdf", "application/pdf"}, TypeCase{"/m/v.mp4", "video/mp4"},
                                         TypeCase{"/m/page.html", "application/octet-stream"},
                                         TypeCase{"/m/noextension", "application/octet-stream"}));

TEST(AssetPolicy, EveryTypeButPdfIsSandboxed) {
  // The list mixes types from the table with two that fall back to the general type, since the
  // policy must cover unknown files too.
  for (const char* path : {"/m/drawing.svg", "/m/a.jpg", "/m/v.mp4", "/m/notes.txt", "/m/page.html", "/m/noextension"}) {
    auto policy = assetContentSecurityPolicy(assetMimeType(path));
    // An assertion, not an expectation: the lines below dereference the policy.
    ASSERT_TRUE(policy.has_value()) << path;
    EXPECT_TRUE(policy->starts_with("sandbox;")) << path;
    EXPECT_NE(policy->find("default-src 'none'"), std::string_view::npos) << path;
  }
  EXPECT_FALSE(assetContentSecurityPolicy(assetMimeType("/m/scan.pdf")).has_value());
}

}  // namespace
}  // namespace verdalin::platform
