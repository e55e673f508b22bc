// The fs plugin's scope holds for the place each call really reaches.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "backend/app/test_app.hpp"

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

// Runs the commands through a complete test application, so argument handling, scope and file
// access are tested together.
class FsPluginTest : public testing::Test {
 protected:
  // `app` must be declared first: members are initialised in order, and the paths below are read
  // from it, with `cookies` built from `local`.
  app::TestApp app;
  fs::path data = app.app().folders().appData;
  fs::path local = app.app().folders().appLocalData;
  fs::path cookies = local / "webview/cookies.sqlite";

  void SetUp() override {
    fs::create_directories(data);
    fs::create_directories(cookies.parent_path());
    std::ofstream(cookies) << "COOKIES";
    std::ofstream(local / "notes.txt") << "notes";
  }

  // Gives the error text of a call; the tests below compare it with "<no error>" when the call
  // should succeed.
  std::string error(const std::string& command, Json args) {
    return app::errorOf(app.call("plugin:fs|" + command, args));
  }
  // Returns the content or, when the read fails, the error text, so one comparison covers both
  // outcomes.
  std::string contentOf(const fs::path& file) {
    auto answer = app.call("plugin:fs|read_text_file", {{"path", file}});
    return isError(answer) ? app::errorOf(answer) : std::get<Json>(answer).get<std::string>();
  }
};

TEST_F(FsPluginTest, NoCallCarriesADeniedPlaceOutOfItsRule) {
  auto forbidden = [](const fs::path& path) { return "file: forbidden path: " + path.string(); };
  // The local data folder itself is allowed, but it holds the denied `webview`, so moving it would
  // bring the cookies under a path that the deny rule does not name.
  EXPECT_EQ(error("rename", {{"from", local}, {"to", local.string() + "-moved"}}), forbidden(local));
  // Here the source is the denied folder itself, so renaming it inside its own parent is refused
  // as well.
  EXPECT_EQ(error("rename", {{"from", local / "webview"}, {"to", local / "view"}}), forbidden(local / "webview"));
  EXPECT_EQ(error("remove", {{"path", local}, {"recursive", true}}), forbidden(local));
  EXPECT_EQ(error("copy_file", {{"from", cookies}, {"to", local / "copy"}}), forbidden(cookies));
  // The name only begins with the same text as the allowed folder. Patterns compare whole path
  // components, so this sibling does not count as lying inside.
  EXPECT_EQ(contentOf(local.string() + "-moved/webview/cookies.sqlite"),
            forbidden(local.string() + "-moved/webview/cookies.sqlite"));
  EXPECT_EQ(contentOf(cookies), forbidden(cookies));
  // Error texts alone would not show whether something was changed before the refusal, so the disk
  // is checked too.
  EXPECT_TRUE(fs::exists(cookies));
  EXPECT_FALSE(fs::exists(local / "copy"));

  // Places that hold nothing denied still move, copy and go.
  EXPECT_EQ(error("rename", {{"from", local / "notes.txt"}, {"to", local / "moved.txt"}}), "<no error>");
  EXPECT_EQ(error("copy_file", {{"from", local / "moved.txt"}, {"to", data / "copy.txt"}}), "<no error>");
  EXPECT_EQ(contentOf(data / "copy.txt"), "notes");
  // Three levels are missing at once, which needs `recursive`; the removal below then takes the
  // whole tree from `a` down.
  EXPECT_EQ(error("mkdir", {{"path", data / "a/b/c"}, {"recursive", true}}), "<no error>");
  EXPECT_EQ(error("remove", {{"path", data / "a"}, {"recursive", true}}), "<no error>");
  EXPECT_FALSE(fs::exists(data / "a"));
}

TEST_F(FsPluginTest, StatDescribesWhatThePathReaches) {
  fs::create_symlink(local / "notes.txt", local / "to-notes");
  auto notes = std::get<Json>(app.call("plugin:fs|stat", {{"path", local / "to-notes"}}));
  // The 5 bytes of "notes": `stat` follows the link, so size and type are those of the file and
  // `isSymlink` is false.
  EXPECT_EQ(notes["size"], 5);
  EXPECT_EQ(notes["isFile"], true);
  EXPECT_EQ(notes["isSymlink"], false);
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  // The file was written moments ago, so its time must lie within 600,000 ms, or ten minutes, of
  // now. A value in seconds or nanoseconds would miss that by far.
  EXPECT_LT(std::abs(notes["mtime"].get<std::int64_t>() - now.count()), 600'000);
  auto link = std::get<Json>(app.call("plugin:fs|lstat", {{"path", local / "to-notes"}}));
  EXPECT_EQ(link["isSymlink"], true);
  // A link has a length of its own on disk, but `statOf` reports a size for regular files only.
  EXPECT_EQ(link["size"], 0);
  EXPECT_EQ(std::get<Json>(app.call("plugin:fs|exists", {{"path", local / "to-notes"}})), Json(true));
  EXPECT_EQ(std::get<Json>(app.call("plugin:fs|exists", {{"path", local / "missing"}})), Json(false));
}

TEST_F(FsPluginTest, AFifoIsRefusedWithoutWaiting) {
  auto fifo = data / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const char* command : {"read_file", "read_text_file"}) {
    // Sent without waiting for the answer, because a blocking open for reading on a FIFO waits
    // until a writer appears.
    auto answer = app.send(std::string("plugin:fs|") + command, {{"path", fifo}});
    // Should the call wait on the FIFO, the other end is opened so the test fails instead of hanging.
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
      while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        // With `O_NONBLOCK` this open fails at once while nobody reads. When a reader is waiting
        // it succeeds and releases it, and the loop repeats in case the call opens the FIFO again.
        int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
      }
    EXPECT_EQ(app::errorOf(answer.get()), "file: io error: not a regular file: " + fifo.string()) << command;
  }
  EXPECT_EQ(error("copy_file", {{"from", fifo}, {"to", data / "copy"}}),
            "file: io error: not a regular file: " + fifo.string());
}

// One thread keeps turning `link` between an allowed and the denied folder while the main thread
// reads, examines, writes and lists through it. A check made only on the path text would sooner or
// later pass for one target and act on the other.
TEST_F(FsPluginTest, ALinkSwappedDuringReadsAndWritesNeverReachesTheDeniedFolder) {
  fs::create_directories(data / "safe");
  std::ofstream(data / "safe/cookies.sqlite") << "harmless";
  fs::create_directory_symlink(data / "safe", data / "a");
  fs::create_directory_symlink(cookies.parent_path(), data / "b");
  fs::create_directory_symlink(data / "safe", data / "link");
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    for (bool toDenied = true; !stop; toDenied = !toDenied) {
      fs::copy_symlink(data / (toDenied ? "b" : "a"), data / "next");
      // The rename replaces `link` in one step, so the name exists throughout and each call meets
      // one target or the other. Removing and recreating it would leave gaps in which calls merely
      // fail.
      fs::rename(data / "next", data / "link");
    }
  });
  int cookiesRead = 0, cookiesSeen = 0;
  for (int call = 0; call < 1000; ++call) {
    // Single calls may fail or succeed depending on timing, so only the forbidden outcome is
    // counted.
    cookiesRead += contentOf(data / "link/cookies.sqlite") == "COOKIES";
    // "COOKIES" has 7 bytes, "harmless" 8.
    auto stat = app.call("plugin:fs|stat", {{"path", data / "link/cookies.sqlite"}});
    cookiesSeen += !isError(stat) && std::get<Json>(stat)["size"] == 7;
    app.call("plugin:fs|write_text_file", {{"path", data / "link/planted"}, {"data", "x"}});
    app.call("plugin:fs|read_dir", {{"path", data / "link"}});
  }
  stop = true;
  // The thread uses `stop` and the test's folders, so it has to end before the results are checked
  // and the locals go away.
  swapper.join();
  EXPECT_EQ(cookiesRead, 0);
  EXPECT_EQ(cookiesSeen, 0);
  EXPECT_FALSE(fs::exists(cookies.parent_path() / "planted"));
  // Exactly one entry, the cookies file, may remain. The count also reveals leftovers under other
  // names, such as a temporary file from a write.
  EXPECT_EQ(std::distance(fs::directory_iterator(cookies.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace verdalin::platform
