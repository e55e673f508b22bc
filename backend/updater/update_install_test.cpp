#include "update_install.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <random>

#include "platform/core/base64.hpp"
#include "platform/core/scratch_folder.hpp"
#include "release_fetch.hpp"
#include "stand_in_update_server.hpp"
#include "update_check.hpp"

namespace verdalin::updater {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Json;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void writeFile(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

/// A program file that writes its version into the file named by its argument, padded
/// with bytes that do not compress so archives reach a chosen size.
std::string programOf(const std::string& version, std::size_t padding = 0) {
  std::mt19937 random(7);
  std::string tail;
  for (std::size_t i = 0; i < padding; ++i) tail += static_cast<char>('a' + random() % 26);
  return "#!/bin/sh\necho " + version + " > \"$1\"\nexit 0\n#" + tail + "\n";
}

std::string zipHolding(const fs::path& folder, const std::string& name, const std::string& content) {
  auto file = folder / "archive.zip";
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
  auto index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
  zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
  zip_close(archive);
  return readFile(file);
}

/// Minisign keys and signatures made by the minisign program itself.
class Signer {
 public:
  explicit Signer(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    run("minisign -G -W -p " + (folder_ / "key.pub").string() + " -s " + (folder_ / "key.sec").string() + " >/dev/null");
  }
  std::string publicKey() const { return readFile(folder_ / "key.pub"); }
  std::string sign(const std::string& content, const std::string& trustedComment, bool legacy = false) const {
    writeFile(folder_ / "file", content);
    run("minisign -S -W " + std::string(legacy ? "-l " : "") + "-s " + (folder_ / "key.sec").string() + " -m " +
        (folder_ / "file").string() + " -t '" + trustedComment + "' -x " + (folder_ / "file.minisig").string() + " >/dev/null");
    return readFile(folder_ / "file.minisig");
  }

 private:
  static void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }
  fs::path folder_;
};

class UpdateInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    authority.writeAuthority(scratch / "authority.pem");
    setUpdateRouteForTests(kUpdateHost, server.address(), scratch / "authority.pem");
    fs::create_directories(place.binary.parent_path());
    writeFile(place.binary, oldProgram);
    fs::permissions(place.binary, fs::perms::owner_all);
  }
  void TearDown() override {
    setUpdateRouteForTests("", "", "");
    downloadStall.shortenForTests(0ms);
  }

  /// Serves a manifest for `version` whose download is `archive` signed as `signature`.
  void announce(const std::string& version, const std::string& archive, const std::string& signature,
                std::optional<std::uint64_t> size = std::nullopt, Served served = {}) {
    Json entry{{"url", "https://" + kUpdateHost + "/files/verdalin.zip"},
               {"signature", platform::encodeBase64(signature)},
               {"size", size.value_or(archive.size())}};
    Json manifest{{"version", version}, {"notes", "## New\n- a"}, {"platforms", {{"linux-x86_64", entry}}}};
    server.serve("/latest.json", {manifest.dump()});
    served.body = archive;
    server.serve("/files/verdalin.zip", served);
  }
  void announceGood(Served served = {}) {
    auto archive = zipHolding(scratch.path(), kArchivedBinary, newProgram);
    announce("0.20.0", archive, signer.sign(archive, "version:0.20.0"), std::nullopt, served);
  }

  std::expected<bool, std::string> install() {
    return perform_update(place, "stable", signer.publicKey(), [this](const Json& message) { messages.push_back(message); });
  }
  /// What the program file writes when run.
  std::string runProgram() {
    auto marker = scratch / "marker";
    fs::remove(marker);
    std::system((place.binary.string() + " " + marker).c_str());
    return readFile(marker);
  }

  testing::ScratchFolder scratch;
  net::TestAuthority authority{"DNS:" + kUpdateHost};
  StandInUpdateServer server{authority};
  Signer signer{scratch.path() / "keys"};
  InstallPlace place{scratch.path() / "app" / "verdalin", scratch.path() / "data" / "installers"};
  std::string oldProgram = programOf("0.19.0");
  std::string newProgram = programOf("0.20.0", 600000);
  std::vector<Json> messages;
};

TEST_F(UpdateInstall, AGoodReleaseReplacesTheProgramAndKeepsTheOldOneAsThePreviousVersion) {
  fs::create_directories(place.installers);
  writeFile(place.installers / "Verdalin-0.18.0.installer", "older");
  writeFile(place.installers / "notes.txt", "not ours");
  announceGood();
  ASSERT_EQ(install(), true);
  EXPECT_EQ(readFile(place.binary), newProgram);
  EXPECT_EQ(runProgram(), "0.20.0\n");
  EXPECT_EQ(readFile(place.installers / "Verdalin-0.19.0.installer"), oldProgram);
  EXPECT_FALSE(fs::exists(place.installers / "Verdalin-0.18.0.installer"));  // only the last one is kept
  EXPECT_TRUE(fs::exists(place.installers / "notes.txt"));
  EXPECT_FALSE(fs::exists(place.binary.parent_path() / ".verdalin.new"));
  EXPECT_EQ(find_previous_installer(place.installers, "0.20.0"), "0.19.0");

  ASSERT_TRUE(restore_previous(place, "0.20.0"));
  EXPECT_EQ(readFile(place.binary), oldProgram);
  EXPECT_EQ(runProgram(), "0.19.0\n");
}

TEST_F(UpdateInstall, ProgressComesPerQuarterMebibyteAndAtTheAnnouncedTotal) {
  for (bool withLength : {true, false}) {
    writeFile(place.binary, oldProgram);
    messages.clear();
    Served served;
    served.withLength = withLength;
    announceGood(served);
    ASSERT_EQ(install(), true);
    auto archiveSize = zipHolding(scratch.path(), kArchivedBinary, newProgram).size();
    std::vector<Json> expected;
    Json total = withLength ? Json(archiveSize) : Json(nullptr);
    for (std::uint64_t done = kProgressStep; done <= archiveSize; done += kProgressStep)
      expected.push_back({{"done", done}, {"total", total}});
    if (withLength && archiveSize % kProgressStep) expected.push_back({{"done", archiveSize}, {"total", total}});
    EXPECT_EQ(messages, expected) << withLength;
  }
}

TEST_F(UpdateInstall, BothSignatureFormsAreAccepted) {
  auto archive = zipHolding(scratch.path(), kArchivedBinary, newProgram);
  for (bool legacy : {false, true}) {
    writeFile(place.binary, oldProgram);
    announce("0.20.0", archive, signer.sign(archive, "timestamp:1 file:verdalin.zip version:0.20.0", legacy));
    EXPECT_EQ(install(), true) << legacy;
    EXPECT_EQ(readFile(place.binary), newProgram) << legacy;
  }
}

TEST_F(UpdateInstall, RefusalsLeaveTheProgramByteForByte) {
  auto archive = zipHolding(scratch.path(), kArchivedBinary, newProgram);
  auto good = signer.sign(archive, "version:0.20.0");
  Signer stranger(scratch.path() / "stranger");
  auto tampered = archive;
  tampered[tampered.size() / 2] ^= 1;
  auto noProgram = zipHolding(scratch.path(), "other", newProgram);
  Served stalled, dropped;
  stalled.stallAt = 300000;
  dropped.dropAt = 300000;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string expected;  // the start of the error text
  };
  for (const auto& c : std::vector<Case>{
           {"another key", [&] { announce("0.20.0", archive, stranger.sign(archive, "version:0.20.0")); },
            "the signature was made with another key"},
           {"changed archive", [&] { announce("0.20.0", tampered, good); }, "the signature does not match the file"},
           {"changed comment",
            [&] {
              auto forged = good;
              forged.replace(forged.find("version:0.20.0"), 14, "version:0.20.1");
              announce("0.20.1", archive, forged);
            },
            "the trusted comment of the signature has been changed"},
           {"other version", [&] { announce("0.21.0", archive, good); },
            "The update was signed for version 0.20.0 but the update endpoint announced version 0.21.0."},
           {"smaller than announced", [&] { announce("0.20.0", archive, good, archive.size() + 10); },
            "the download is " + std::to_string(archive.size()) + " bytes, the release announced"},
           {"larger than announced", [&] { announce("0.20.0", archive, good, archive.size() - kDownloadMargin - 1); },
            "the answer is larger than announced"},
           {"stalled", [&] { announce("0.20.0", archive, good, std::nullopt, stalled); }, "nothing arrived for 300 ms"},
           {"dropped", [&] { announce("0.20.0", archive, good, std::nullopt, dropped); }, ""},
           {"no program inside", [&] { announce("0.20.0", noProgram, signer.sign(noProgram, "version:0.20.0")); },
            "the release archive holds no program file"},
           {"under version control",
            [&] {
              fs::create_directories(place.binary.parent_path() / ".git");
              announce("0.20.0", archive, good);
            },
            "this copy of Verdalin was built from source in a folder under version control; download version 0.20.0 "
            "from https://updates.verdalin.nl/files/verdalin.zip"},
       }) {
    downloadStall.shortenForTests(300ms);
    c.arrange();
    auto answer = install();
    ASSERT_FALSE(answer) << c.what;
    EXPECT_TRUE(answer.error().starts_with(c.expected)) << c.what << ": " << answer.error();
    EXPECT_EQ(readFile(place.binary), oldProgram) << c.what;
    EXPECT_FALSE(fs::exists(place.installers / "Verdalin-0.19.0.installer")) << c.what;
    fs::remove_all(place.binary.parent_path() / ".git");
  }
}

TEST_F(UpdateInstall, NothingNewerDownloadsNothing) {
  for (const char* version : {"0.19.0", "0.18.9", "0.19.0-beta.2"}) {
    auto archive = zipHolding(scratch.path(), kArchivedBinary, newProgram);
    announce(version, archive, signer.sign(archive, std::string("version:") + version));
    EXPECT_EQ(install(), false) << version;
    EXPECT_EQ(readFile(place.binary), oldProgram);
  }
  for (const auto& path : server.requests()) EXPECT_EQ(path, "/latest.json");
  EXPECT_FALSE(fs::exists(place.installers));
}

TEST_F(UpdateInstall, AKillDuringTheInstallLeavesAProgramThatStarts) {
  Served slow;
  slow.chunk = 4096;
  announceGood(slow);
  for (auto delay : {0ms, 5ms, 20ms, 60ms, 150ms, 400ms}) {
    writeFile(place.binary, oldProgram);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto done = install();
      ::_exit(done && *done ? 0 : 1);
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    auto now = readFile(place.binary);
    EXPECT_TRUE(now == oldProgram || now == newProgram) << delay.count();
    auto ran = runProgram();
    EXPECT_TRUE(ran == "0.19.0\n" || ran == "0.20.0\n") << delay.count();
  }
  // A later install finds the leftovers in its way and still succeeds.
  writeFile(place.binary, oldProgram);
  ASSERT_EQ(install(), true);
  EXPECT_EQ(runProgram(), "0.20.0\n");
}

TEST_F(UpdateInstall, ASavedPreviousVersionIsCheckedBeforeItIsPutBack) {
  announceGood();
  ASSERT_EQ(install(), true);
  auto saved = place.installers / "Verdalin-0.19.0.installer";
  writeFile(saved, readFile(saved) + "x");
  auto restored = restore_previous(place, "0.20.0");
  ASSERT_FALSE(restored);
  EXPECT_EQ(restored.error(), "the saved version 0.19.0 has been changed or damaged and is not used");
  EXPECT_EQ(readFile(place.binary), newProgram);
  fs::remove_all(place.installers);
  EXPECT_EQ(restore_previous(place, "0.20.0"), std::unexpected(std::string("no previous installer saved")));
}

TEST(FindPreviousInstaller, TakesTheNewestSavedVersionBelowTheRunningOne) {
  testing::ScratchFolder scratch;
  for (const char* name : {"Verdalin-0.18.0.installer", "Verdalin-0.18.2.installer", "Verdalin-0.20.0.installer",
                           "Verdalin-v0.18.5.installer", "verdalin-0.18.6.installer", "Verdalin-0.18.7.exe",
                           "Verdalin-.installer", "Verdalin-latest.installer", "Verdalin-0.18.8.installer.sha256"})
    writeFile(scratch.path() / name, "x");
  EXPECT_EQ(find_previous_installer(scratch.path(), "0.19.0"), "0.18.2");
  EXPECT_EQ(find_previous_installer(scratch.path(), "0.18.0"), std::nullopt);
  EXPECT_EQ(find_previous_installer(scratch.path() / "missing", "0.19.0"), std::nullopt);
}

}  // namespace
}  // namespace verdalin::updater
