// Every command that takes a path refuses the places the user path check guards.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "backend/db/backups.hpp"
#include "backend/db/tree_registry.hpp"
#include "backend/finder/delete_tree.hpp"
#include "backend/finder/finder.hpp"
#include "file_commands.hpp"
#include "file_streams.hpp"
#include "import_packages.hpp"
#include "media_files.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;

using Command = std::function<std::expected<void, std::string>(const std::string& path, const std::string& good)>;

// Reduces any result to success or its error text, so each entry of the table can be a `Command`
// whatever the command itself returns.
template <class T>
std::expected<void, std::string> withoutValue(const std::expected<T, std::string>& result) {
  if (!result) return std::unexpected(result.error());
  return {};
}

// One command with one of its path arguments left open. A command that takes two paths gets an
// entry for each, with the other filled from `good`, so a refusal can be tied to the argument
// under test.
struct PathCommand {
  const char* name;
  Command run;
};

// The table is built on the first call and then shared by all cases. The trees, scan and streams
// are static as well, which lets the lambdas use them without capturing and keeps them alive as
// long as the table; what one case leaves in them is seen by the next.
const std::vector<PathCommand>& pathCommands() {
  static db::Trees trees;
  static finder::FinderScan known;
  static FileStreams streams;
  static const std::vector<PathCommand> commands = {
      {"read_file", [](auto& path, auto&) { return withoutValue(read_file(path)); }},
      {"file_size", [](auto& path, auto&) { return withoutValue(file_size(path)); }},
      {"read_file_part", [](auto& path, auto&) { return withoutValue(read_file_part(path, 0, 1)); }},
      {"write_file", [](auto& path, auto&) { return write_file(path, "AAAA"); }},
      {"write_files", [](auto& path, auto&) { return write_files({{path, "AAAA"}}); }},
      {"open_file_stream", [](auto& path, auto&) { return withoutValue(open_file_stream(streams, path, "main")); }},
      {"copy_file from", [](auto& path, auto& good) { return copy_file(path, good + "/copy"); }},
      {"copy_file to", [](auto& path, auto& good) { return copy_file(good + "/file.txt", path); }},
      {"import_media tree", [](auto& path, auto& good) { return withoutValue(import_media(path, good + "/file.txt")); }},
      {"import_media source", [](auto& path, auto& good) { return withoutValue(import_media(good, path)); }},
      {"import_media_bytes", [](auto& path, auto&) { return withoutValue(import_media_bytes(path, "x.txt", "AAAA")); }},
      {"relink_media tree", [](auto& path, auto& good) { return relink_media(path, "x.txt", good + "/file.txt"); }},
      {"relink_media source", [](auto& path, auto& good) { return relink_media(good, "x.txt", path); }},
      {"unpack_import", [](auto& path, auto& good) { return withoutValue(unpack_import(good, path)); }},
      {"restore_backup tree", [](auto& path, auto& good) { return db::restore_backup(trees, path, good + "/file.txt"); }},
      {"restore_backup copy", [](auto& path, auto& good) { return db::restore_backup(trees, good, path); }},
      {"prune_backups", [](auto& path, auto&) { return withoutValue(db::prune_backups(path, "", 0)); }},
      {"delete_tree", [](auto& path, auto&) { return finder::delete_tree(trees, path); }},
      {"backup_tree", [](auto& path, auto&) { return db::backup_tree(trees, "any", path); }},
      {"finder_delete",
       [](auto& path, auto&) {
         // Replaces the known paths with the key of this one path, so the command gets it as a
         // path the scan has listed and the expected refusal has to come from the path itself.
         known.paths = {finder::scanKey(path)};
         return finder::finder_delete(known, trees, path);
       }},
  };
  return commands;
}

// Runs its test once for each entry of the table, each time with a fresh fixture. `good` is the
// scratch folder itself, and must be declared after `scratch` because it is read from it.
class RefusedPathTest : public ::testing::TestWithParam<PathCommand> {
 protected:
  testing::ScratchFolder scratch;
  std::string good = scratch.path().string();

  void SetUp() override {
    // The source behind `good + "/file.txt"`; it has to exist so that a missing source is not why
    // a command fails.
    std::ofstream(scratch / "file.txt") << "content";
    fs::create_directories(scratch.path() / "home" / ".ssh");
    std::ofstream(scratch / "home/.ssh/id_ed25519") << "secret";
    // A link with a harmless name to the key folder. A path through it contains no `.ssh`, so it
    // is refused only if links are resolved.
    fs::create_symlink(scratch.path() / "home" / ".ssh", scratch.path() / "innocent");
  }
  void expectRefused(const std::string& path) {
    auto answer = GetParam().run(path, good);
    // The ASSERT leaves this helper, not the calling test, so the remaining paths are still tried.
    // It also guards the read of `error()` below, which needs a failed answer.
    ASSERT_FALSE(answer) << GetParam().name << " accepted " << path;
    EXPECT_EQ(answer.error(), "not an allowed path: " + path) << GetParam().name;
  }
};

TEST_P(RefusedPathTest, RefusesSystemFilesKeysLinksToKeysAndNul) {
  expectRefused("/etc/hosts");
  // The file `x` does not exist, so the refusal has to rest on the folder.
  expectRefused(scratch / "home/.ssh/x");
  expectRefused(scratch / "innocent/id_ed25519");
  // The length is passed because the text holds a NUL: 6 characters of `/tmp/a`, the NUL and 10 of
  // `/etc/hosts` make 17. Without it the string would end after `/tmp/a` and test an ordinary
  // path.
  expectRefused(std::string("/tmp/a\0/etc/hosts", 17));
  // Reads the key straight from disk after all four refusals, since the table includes commands
  // that write and delete.
  std::ifstream key(scratch / "home/.ssh/id_ed25519");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(key), {}), "secret");
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedPathTest, ::testing::ValuesIn(pathCommands()),
                         [](const auto& test) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "copy_file to" becomes `copy_file_to`. The names must also
                           // stay unique after the change.
                           std::string name = test.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

TEST(RefusedPathQuestionTest, ExistenceQuestionsAboutRefusedPlacesAnswerFalse) {
  testing::ScratchFolder scratch;
  // The files are really there, so a false answer cannot come from their absence. `value()`
  // further requires an answer rather than an error: it throws if there is none.
  fs::create_directories(scratch.path() / ".ssh" / "media");
  std::ofstream(scratch / ".ssh/id") << "secret";
  std::ofstream(scratch / ".ssh/media/x.jpg") << "x";
  EXPECT_FALSE(path_exists("/etc/hosts").value());
  EXPECT_FALSE(path_exists(scratch / ".ssh/id").value());
  EXPECT_FALSE(media_exists(scratch / ".ssh", "x.jpg").value());
}

// Here either answer would tell something about the folder, so the result must be an error, unlike
// the plain false of the existence questions. The `.ssh` folder is empty and `/etc` normally is
// not, which covers both possible answers.
TEST(RefusedPathQuestionTest, WhetherARefusedFolderIsEmptyIsNotAnswered) {
  testing::ScratchFolder scratch;
  fs::create_directories(scratch.path() / ".ssh");
  EXPECT_FALSE(folder_is_empty("/etc").has_value());
  EXPECT_FALSE(folder_is_empty(scratch / ".ssh").has_value());
}

}  // namespace
}  // namespace verdalin::files
