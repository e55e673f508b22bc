// Writes on the page's behalf leave nothing that another program runs or reads as
// settings at its start: hidden names below the home folder are refused, apart from
// the program's own folders and the temporary folder. Reads stay as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "backend/db/backups.hpp"
#include "backend/db/tree_registry.hpp"
#include "file_commands.hpp"
#include "file_streams.hpp"
#include "file_test_support.hpp"
#include "link_preview.hpp"
#include "media_files.hpp"
#include "platform/core/scratch_folder.hpp"
#include "platform/core/user_path.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;
using testing::contentOf;

// Drops the value a command answers with and keeps its success or error text, so commands with
// different result types fit one function type in the tables below.
template <class T>
std::expected<void, std::string> withoutValue(const std::expected<T, std::string>& result) {
  if (!result) return std::unexpected(result.error());
  return {};
}

/// Below the home folder of the test.
const std::vector<std::string> kPlantingFiles = {
    ".local/lib/python3.11/site-packages/x.pth",
    ".bash_aliases",
    ".xsessionrc",
    ".xprofile",
    ".pam_environment",
    ".vimrc",
    ".local/share/applications/x.desktop",
    ".config/autostart/x.desktop",
    "Documents/.hidden/x",
    // Links in Documents to a hidden file that is missing, one that exists, and a hidden folder.
    "Documents/profile",
    "Documents/vim-settings",
    "Documents/apps/x.desktop",
};

// The control group for the refusals: two of the program's own folders, two plain places and the
// temporary folder. SetUp makes no folder for either `.local` name or for `verdalin-import-x`.
const std::vector<std::string> kAllowedFiles = {
    ".local/share/nl.verdalin.desktop/x.json",
    ".local/state/nl.verdalin.desktop/logs/x.log",
    "Documents/tree.ged",
    "Stamboom/Jansen.verdalin/media/x.jpg",
    ".cache/tmp/verdalin-import-x/x.ged",
};

// Builds a small home folder with hidden files, a hidden folder and links to them, then names it
// as the guarded home.
class PlantedWriteTest : public ::testing::Test {
 protected:
  // Declared first because `home` and `app` are initialised from its path; members are destroyed
  // in reverse order, so it also outlives them.
  testing::ScratchFolder scratch;
  fs::path home = scratch.path() / "home";
  std::unique_ptr<platform::App> app = testing::appIn(scratch.path());
  db::Trees trees;
  FileStreams streams;

  void SetUp() override {
    fs::create_directories(home / "Documents");
    fs::create_directories(home / ".local/share/applications");
    fs::create_directories(home / ".cache/tmp");
    std::ofstream(home / ".vimrc") << "set nocompatible";
    std::ofstream(home / "Documents/notes.txt") << "notes";
    // The target `.xprofile` is not created, so this link dangles. A write through it would create
    // the hidden file, which makes it a different case from the link to the existing `.vimrc`.
    fs::create_symlink(home / ".xprofile", home / "Documents/profile");
    fs::create_symlink(home / ".vimrc", home / "Documents/vim-settings");
    fs::create_symlink(home / ".local/share/applications", home / "Documents/apps");
    // The places lie below this fixture's own scratch folder, so they are set again before each
    // test. The list holds the hidden places that stay writable although they lie below home.
    platform::setWritePlaces({home,
                              {home / ".local/share/nl.verdalin.desktop", home / ".local/state/nl.verdalin.desktop",
                               home / ".cache/tmp"}});
  }

  std::string at(const std::string& name) const { return (home / name).string(); }

  /// Every name below the home folder with its content, links not followed.
  std::set<std::string> snapshot() const {
    // A set gives two snapshots the same order, whatever order the file system lists the entries
    // in.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
      auto name = fs::relative(entry.path(), home).string();
      // `is_regular_file` looks through a link, so the `is_symlink` test is needed to keep a
      // target's content from being recorded for the link. A plain file becomes `.vimrc=set
      // nocompatible`, so changed content shows as well as a new name; folders add a name alone.
      names.insert(entry.is_regular_file() && !entry.is_symlink() ? name + "=" + contentOf(entry.path()) : name);
    }
    return names;
  }
};

using FileWrite = std::function<std::expected<void, std::string>(const std::string& path)>;

TEST_F(PlantedWriteTest, EveryCommandThatWritesAFileRefusesHiddenPlacesBelowHome) {
  // Comes before the first snapshot, because it adds files below home itself. The tree it answers
  // with is what `backup_tree` copies in the table.
  auto tree = db::create_tree(*app, trees, at("Stamboom/Jansen.verdalin"));
  ASSERT_TRUE(tree) << tree.error();
  const std::vector<std::pair<const char*, FileWrite>> writes = {
      {"write_file", [](auto& path) { return write_file(path, "cHJpbnQoMSk="); }},
      {"write_files", [](auto& path) { return write_files({{path, "cHJpbnQoMSk="}}); }},
      {"open_file_stream",
       [&](auto& path) -> std::expected<void, std::string> {
         // Success means that the stream opened and also closed; a refusal at either step becomes
         // the answer. Both calls pass the same "main".
         auto stream = open_file_stream(streams, path, "main");
         if (!stream) return std::unexpected(stream.error());
         return withoutValue(close_file_stream(streams, *stream, "main"));
       }},
      {"copy_file to", [&](auto& path) { return copy_file(at("Documents/notes.txt"), path); }},
      {"backup_tree", [&](auto& path) { return db::backup_tree(trees, *tree, path); }},
  };
  auto before = snapshot();
  for (const auto& [command, write] : writes)
    for (const auto& name : kPlantingFiles) {
      auto answer = write(at(name));
      // Must be an ASSERT: reading `error()` of an answer that succeeded is undefined, so the test
      // has to stop before the next line.
      ASSERT_FALSE(answer) << command << " wrote " << name;
      EXPECT_EQ(answer.error(), "not an allowed path: " + at(name)) << command;
    }
  // The error text alone would not show a folder such as `Documents/.hidden` made before the
  // refusal; comparing names and contents does.
  EXPECT_EQ(snapshot(), before);
  // The same commands with the same data now have to succeed, which shows that the place caused
  // the refusals. The commands take turns on the same names, so from the second one on they write
  // over a file that exists.
  for (const auto& [command, write] : writes)
    for (const auto& name : kAllowedFiles) {
      auto answer = write(at(name));
      // The message after `<<` is evaluated only when the expectation fails, so `error()` is not
      // read from a successful answer.
      EXPECT_TRUE(answer) << command << " " << name << ": " << answer.error();
    }
}

using TreeWrite = std::function<std::expected<void, std::string>(const std::string& treePath)>;

TEST_F(PlantedWriteTest, EveryCommandThatWritesIntoATreeRefusesATreeInAHiddenPlace) {
  // Sources are the readable `notes.txt`, and the preview's host ends in the reserved `.invalid`,
  // so the exact error text below can only be met if the tree path is judged before the source
  // content or the network.
  const std::vector<std::pair<const char*, TreeWrite>> writes = {
      {"create_tree", [&](auto& tree) { return withoutValue(db::create_tree(*app, trees, tree)); }},
      {"import_media", [&](auto& tree) { return withoutValue(import_media(tree, at("Documents/notes.txt"))); }},
      {"import_media_bytes", [](auto& tree) { return withoutValue(import_media_bytes(tree, "x.jpg", "AAAA")); }},
      {"relink_media", [&](auto& tree) { return relink_media(tree, "x.txt", at("Documents/notes.txt")); }},
      {"restore_backup", [&](auto& tree) { return db::restore_backup(trees, tree, at("Documents/notes.txt")); }},
      {"fetch_link_preview", [](auto& tree) { return withoutValue(fetch_link_preview(tree, "l1", "http://x.invalid/")); }},
  };
  auto before = snapshot();
  // Three ways into a hidden place: directly below home, through a hidden folder inside a visible
  // one, and through a link whose own name looks plain.
  for (const auto& [command, write] : writes)
    for (const auto& tree : {at(".local/share/applications/T.verdalin"), at("Documents/.hidden/T.verdalin"),
                             at("Documents/apps/T.verdalin")}) {
      auto answer = write(tree);
      ASSERT_FALSE(answer) << command << " wrote into " << tree;
      EXPECT_EQ(answer.error(), "not an allowed path: " + tree) << command;
    }
  EXPECT_EQ(snapshot(), before);
  auto tree = at("Stamboom/Jansen.verdalin");
  // The control case: once the tree exists in a plain folder, the same media calls are expected to
  // work.
  ASSERT_TRUE(db::create_tree(*app, trees, tree));
  EXPECT_TRUE(import_media_bytes(tree, "x.jpg", "AAAA"));
  EXPECT_TRUE(relink_media(tree, "x.txt", at("Documents/notes.txt")));
}

TEST_F(PlantedWriteTest, HiddenFilesCanStillBeRead) {
  EXPECT_EQ(testing::readFileText(at(".vimrc")).value(), "set nocompatible");
  EXPECT_EQ(testing::readFileText(at("Documents/vim-settings")).value(), "set nocompatible");
  // Only the destination of a copy counts as a write, so a hidden source with a plain target has
  // to pass.
  ASSERT_TRUE(copy_file(at(".vimrc"), at("Documents/vimrc.txt")));
  EXPECT_EQ(contentOf(home / "Documents/vimrc.txt"), "set nocompatible");
}

}  // namespace
}  // namespace verdalin::files
