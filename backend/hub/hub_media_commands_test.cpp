/*
 * Runs media downloads and uploads against a small HTTP hub on loopback and checks the reply, the
 * files on disk and the requests the hub noted. The fixture builds a fresh tree folder, registers
 * the hub with a user and a token, and calls the transfer bodies directly with its own context.
 * Each test sets what the hub answers to GET and PUT, so broken, wrong or oversized answers can be
 * played. Requests are handled on server threads, so the hub's answers and notes are kept under a
 * lock. The bandwidth limit belongs to the process and is lifted after each test.
 */
#include "hub_media_commands.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "backend/keychain/memory_credential_store.hpp"
#include "backend/net/silent_port.hpp"
#include "backend/net/stand_in_server.hpp"
#include "hub-client/bandwidth_limiter.hpp"
#include "hub-client/fake_host_resolver.hpp"
#include "hub-client/hub_credentials.hpp"
#include "hub-client/hub_register.hpp"
#include "platform/core/sha256.hpp"

namespace verdalin::hub {
namespace {

using namespace std::chrono_literals;
using hub_client::HubEntry;
using hub_client::HubReply;
using hub_client::HubUser;
namespace fs = std::filesystem;

constexpr const char* kToken = "media-token";
constexpr const char* kMediaPath = "/v1/trees/tree-1/media/photo.jpg";

// A copy of what a request held, so a test can check it after the server has dropped the request
// itself.
struct Seen {
  std::string method, path, body;
  httplib::Headers headers;
  std::string header(const char* name) const {
    auto found = headers.find(name);
    return found == headers.end() ? "(none)" : found->second;
  }
};

/// A hub on loopback whose media answers come from the test, noting every request.
class MediaHub {
 public:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Both handlers are set before the server starts, so no request can arrive without one.
  MediaHub() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      // The test answers ranges itself, as a hub would; the server must not redo them.
      const_cast<httplib::Request&>(req).ranges.clear();
      Answer answer;
      {
        // Noting the request and copying its answer happen under one lock, but the answer runs
        // after the lock is released. A slow answer then holds up neither another request nor
        // seen(), and onGet can replace the stored answer meanwhile.
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.path, req.body, req.headers});
        answer = req.method == "PUT" ? put_ : get_;
      }
      // Calling an empty std::function would throw. A method the test gave no answer for gets 404,
      // which an upload's first question takes as nothing stored yet.
      if (answer)
        answer(req, res);
      else
        res.status = 404;
    };
    http_.server().Get(".*", handle);
    http_.server().Put(".*", handle);
    http_.start();
  }
  void onGet(Answer answer) {
    std::lock_guard lock(mutex_);
    get_ = std::move(answer);
  }
  void onPut(Answer answer) {
    std::lock_guard lock(mutex_);
    put_ = std::move(answer);
  }
  // Uses a name that the fixture's resolver maps to loopback, so the ordinary lookup path is
  // taken.
  std::string url() const { return "http://hub.test:" + std::to_string(http_.port()) + "/"; }
  std::string ipUrl() const { return "http://" + http_.address() + "/"; }
  // Returns a copy, so the caller can read it without the lock. A later request does not show up
  // in it.
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  // Guards the two answers and the notes.
  std::mutex mutex_;
  Answer get_, put_;
  std::vector<Seen> seen_;
  net::HttpStandIn http_;  // last: it stops before what its handler uses goes
};

// Multiplying by 7 alone would repeat after 256 bytes, and a piece taken 256 bytes off would look
// right. The second term shifts the pattern: byte 0 is 0, byte 256 is 1.
std::string bytesOf(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// A missing file reads as an empty string, the same as an empty file.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the bytes are flushed and the file closed before the next
// statement runs. An existing file is replaced.
void writeAll(const fs::path& file, std::string_view bytes) { std::ofstream(file, std::ios::binary) << bytes; }

/// Answers the whole file, or from the asked byte on with a fitting Content-Range.
MediaHub::Answer servesRanges(std::string content) {
  return [content](const httplib::Request& req, httplib::Response& res) {
    auto range = req.get_header_value("Range");
    if (range.empty()) return res.set_content(content, "application/octet-stream");
    // Skips the six characters of "bytes="; the number ends at the dash, so "bytes=1000-" gives
    // 1000.
    auto from = std::stoull(range.substr(6));
    res.status = 206;
    // The last position is inclusive: 5000 bytes asked from 1000 on give "bytes 1000-4999/5000".
    res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(content.size() - 1) + "/" +
                                        std::to_string(content.size()));
    res.set_content(content.substr(from), "application/octet-stream");
  };
}

// Gives the same answer to each request and ignores a Range header, which some tests rely on.
MediaHub::Answer answers(int status, std::string body) {
  return [status, body](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_content(body, "text/plain");
  };
}

// A registered hub, its token and an empty tree in a temporary folder. The media folder exists
// from the start; the folder for parts does not, so downloads also show that it gets made.
class HubMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes running at the same time out of each other's
    // folders.
    folder_ = fs::temp_directory_path() / ("hub-media-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left this folder behind.
    fs::remove_all(folder_);
    fs::create_directories(tree() / "media");
    resolver_.names["hub.test"] = std::vector<std::string>{"127.0.0.1"};
    ASSERT_TRUE(hub_client::register_insert_entry(folder_ / "hubs.json", "h",
                                                  HubEntry{hub_.url(), "Hub", HubUser{"u1", "ann"}}));
    // The key must name the same hub and user as the entry above, or the token would not be found
    // for the request.
    ASSERT_TRUE(store_.set(hub_client::hub_credential_key("h", "u1"), kToken));
  }
  void TearDown() override {
    // Without this, a limit set by one test would slow the transfers of the next.
    hub_client::store_bandwidth_limit(std::nullopt);
    fs::remove_all(folder_);
  }

  fs::path tree() const { return folder_ / "Family.verdalin"; }
  fs::path media(const std::string& name = "photo.jpg") const { return tree() / "media" / name; }
  // A part is named after the media file and the wanted hash in lower case, so parts for two
  // versions of one file do not mix.
  fs::path part(const std::string& hash) const { return tree() / "media-part" / ("photo.jpg." + hash + ".part"); }
  hub_client::HubContext context() { return {store_, resolver_, folder_ / "hubs.json"}; }
  MediaTransfer transfer(std::string hash, std::string fileName = "photo.jpg", std::string treeId = "tree-1") const {
    return {"h", std::move(treeId), tree().string(), std::move(fileName), std::move(hash)};
  }
  // Goes past the command and its App, so the bandwidth limit stays as the test set it.
  std::expected<HubReply, std::string> download(const std::string& hash) {
    return downloadMedia(context(), transfer(hash));
  }
  std::expected<HubReply, std::string> upload(const std::string& hash) {
    return uploadMedia(context(), transfer(hash));
  }
  // Leaves a part as an earlier, broken download would have.
  void keepPart(const std::string& hash, std::string_view bytes) {
    fs::create_directories(tree() / "media-part");
    writeAll(part(hash), bytes);
  }

  fs::path folder_;
  keychain::MemoryCredentialStore store_;
  hub_client::FakeHostResolver resolver_;
  MediaHub hub_;
};

// Puts error and reply into one comparable text. A reply with an empty body keeps the space after
// its status, hence "200 ".
std::string replyText(const std::expected<HubReply, std::string>& reply) {
  if (!reply) return reply.error();
  return std::to_string(reply->status) + " " + reply->body;
}

TEST_F(HubMedia, DownloadsTheWholeFileIntoTheMediaFolder) {
  auto content = bytesOf(300'000);
  auto hash = platform::sha256Hex(content);
  hub_.onGet(servesRanges(content));
  // The download must replace a file already stored under this name.
  writeAll(media(), "an older copy");
  EXPECT_EQ(replyText(download(hash)), "200 ");
  EXPECT_EQ(readAll(media()), content);
  // The part was moved to its place, not copied, and nothing else stays behind.
  EXPECT_TRUE(fs::is_empty(tree() / "media-part"));
  auto seen = hub_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, kMediaPath);
  EXPECT_EQ(seen[0].header("Authorization"), std::string("Bearer ") + kToken);
  // With no part on disk the whole file is asked for, without a range.
  EXPECT_EQ(seen[0].header("Range"), "(none)");
  EXPECT_EQ(seen[0].header("User-Agent"), "(none)");
}

TEST_F(HubMedia, ResumesFromThePartFileAndHashesAllOfIt) {
  auto content = bytesOf(5000);
  auto hash = platform::sha256Hex(content);
  // The hub sends the other 4000 bytes. A hash over those alone would not match, so the kept 1000
  // must be hashed too.
  keepPart(hash, content.substr(0, 1000));
  hub_.onGet(servesRanges(content));
  // The record's hash may come in capitals; the part file is named in lower case.
  std::string upper = hash;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(replyText(download(upper)), "200 ");
  EXPECT_EQ(readAll(media()), content);
  ASSERT_EQ(hub_.seen().size(), 1u);
  EXPECT_EQ(hub_.seen()[0].header("Range"), "bytes=1000-");
}

TEST_F(HubMedia, ACompletePartFileIsMovedWithoutAsking) {
  auto content = bytesOf(2000);
  auto hash = platform::sha256Hex(content);
  // The part already holds the whole file with the right hash. The hub has no answer set, so a
  // request would end in 404.
  keepPart(hash, content);
  EXPECT_EQ(replyText(download(hash)), "200 ");
  EXPECT_EQ(readAll(media()), content);
  EXPECT_TRUE(hub_.seen().empty());
}

TEST_F(HubMedia, ABrokenTransferKeepsItsPartForTheNextCall) {
  auto content = bytesOf(10'000);
  auto hash = platform::sha256Hex(content);
  hub_.onGet([&](const httplib::Request&, httplib::Response& res) {
    // Announces 10000 bytes but sends 3000: the first call writes them, the next one starts at
    // offset 3000 and gives up.
    res.set_content_provider(content.size(), "application/octet-stream",
                             [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset >= 3000) return false;  // the connection breaks
                               return sink.write(content.data(), 3000);
                             });
  });
  EXPECT_EQ(replyText(download(hash)), "network: the connection to the hub failed");
  // What arrived stays on disk, and the media folder gets no half file.
  EXPECT_EQ(readAll(part(hash)), content.substr(0, 3000));
  EXPECT_FALSE(fs::exists(media()));
  hub_.onGet(servesRanges(content));
  EXPECT_EQ(replyText(download(hash)), "200 ");
  EXPECT_EQ(hub_.seen().back().header("Range"), "bytes=3000-");
  EXPECT_EQ(readAll(media()), content);
}

// Counts the answers in progress at the hub. If both downloads ran at once, the count would reach
// 2 and one could write into the other's part.
TEST_F(HubMedia, TwoDownloadsOfOneFileTakeTurns) {
  auto content = bytesOf(20'000);
  auto hash = platform::sha256Hex(content);
  // Atomic, because the server may handle the two requests on different threads.
  std::atomic<int> active = 0, most = 0;
  hub_.onGet([&](const httplib::Request&, httplib::Response& res) {
    most = std::max(most.load(), ++active);
    res.set_content_provider(content.size(), "application/octet-stream",
                             [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // Ten pieces of 2000 bytes at 10 ms each stretch an answer to at
                               // least 100 ms, long enough for a second one to overlap if nothing
                               // held it back.
                               std::this_thread::sleep_for(10ms);
                               auto piece = std::min<std::size_t>(2000, content.size() - offset);
                               // Counted down before the last piece is sent. Once the client has
                               // that piece it may let the other download start, and counting
                               // later could show 2 without an overlap.
                               if (offset + piece == content.size()) --active;
                               return sink.write(content.data() + offset, piece);
                             });
  });
  // Named by its IP, the hub needs no lookup from the two threads.
  ASSERT_TRUE(
      hub_client::register_insert_entry(folder_ / "hubs.json", "ip", HubEntry{hub_.ipUrl(), "Hub", std::nullopt}));
  auto byIp = transfer(hash);
  byIp.hubId = "ip";
  std::expected<HubReply, std::string> first, second;
  std::thread other([&] { first = downloadMedia(context(), byIp); });
  second = downloadMedia(context(), byIp);
  // The other thread writes first, so its result may be read only after the join.
  other.join();
  EXPECT_EQ(replyText(first), "200 ");
  EXPECT_EQ(replyText(second), "200 ");
  EXPECT_EQ(readAll(media()), content);
  EXPECT_EQ(most.load(), 1);
}

TEST_F(HubMedia, AWrongHashIsRefusedAndItsPartRemoved) {
  auto hash = platform::sha256Hex("what the record says");
  // The answer is complete and has status 200, so the hash alone can refuse it. The part goes as
  // well, or the next call would build on wrong bytes.
  hub_.onGet(answers(200, "something else"));
  EXPECT_EQ(replyText(download(hash)), "hash: the downloaded file does not match its hash");
  EXPECT_FALSE(fs::exists(part(hash)));
  EXPECT_FALSE(fs::exists(media()));
}

// A 404 removes the part, while a 500 or a redirect keeps it for a later try.
TEST_F(HubMedia, StatusAnswersKeepOrRemoveThePartAsTheyMean) {
  auto hash = platform::sha256Hex(bytesOf(5000));
  struct Case {
    int status;
    std::string expected;
    bool partStays;
  };
  const Case cases[] = {
      {404, "404 not here for [redacted]", false},
      {500, "500 not here for [redacted]", true},
      {302, "redirect: the hub answered with a redirect, which is not followed", true},
  };
  for (const auto& [status, expected, partStays] : cases) {
    // Put back for each case, since the one before may have removed it.
    keepPart(hash, "kept");
    hub_.onGet([status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_header("Location", "/v1/elsewhere");
      // The hub repeats the token in its body, and the reply must show it as redacted.
      res.set_content(std::string("not here for ") + kToken, "text/plain");
    });
    EXPECT_EQ(replyText(download(hash)), expected) << status;
    EXPECT_EQ(fs::exists(part(hash)), partStays) << status;
    EXPECT_FALSE(fs::exists(media()));
  }
  // The Location sent with each answer was not asked for, not even after the 302.
  for (const auto& seen : hub_.seen()) EXPECT_EQ(seen.path, kMediaPath);
}

// A part is given up when the answer does not continue it, and the file is then asked for once
// more without a range.
TEST_F(HubMedia, AnAnswerForOtherBytesStartsOverOnce) {
  auto content = bytesOf(5000);
  auto hash = platform::sha256Hex(content);
  keepPart(hash, content.substr(0, 1000));
  int calls = 0;
  hub_.onGet([&](const httplib::Request& req, httplib::Response& res) {
    if (++calls == 1) {
      // The part ends at byte 1000 but this answer starts at 0. Appending it would give a broken
      // file.
      res.status = 206;
      res.set_header("Content-Range", "bytes 0-4999/5000");  // not from the asked byte
      return res.set_content(content, "application/octet-stream");
    }
    servesRanges(content)(req, res);
  });
  EXPECT_EQ(replyText(download(hash)), "200 ");
  EXPECT_EQ(readAll(media()), content);
  auto seen = hub_.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("Range"), "bytes=1000-");
  EXPECT_EQ(seen[1].header("Range"), "(none)");

  // A hub that keeps answering 416 is asked once more, and its answer passed on.
  keepPart(hash, content.substr(0, 1000));
  // Removes the result of the first half, so the next download starts without a stored file.
  fs::remove(media());
  hub_.onGet(answers(416, "range not satisfiable"));
  EXPECT_EQ(replyText(download(hash)), "416 range not satisfiable");
  // Two requests from the first half and two from this one: the try with a range and a single try
  // without.
  EXPECT_EQ(hub_.seen().size(), 4u);
  EXPECT_FALSE(fs::exists(part(hash)));
}

TEST_F(HubMedia, AHubIgnoringTheRangeRewritesThePart) {
  auto content = bytesOf(5000);
  auto hash = platform::sha256Hex(content);
  keepPart(hash, content.substr(0, 1000));
  // Status 200 to a range request means the body is the whole file. Added to the kept 1000 bytes
  // it would make 6000 and fail the hash.
  hub_.onGet(answers(200, content));
  EXPECT_EQ(replyText(download(hash)), "200 ");
  EXPECT_EQ(readAll(media()), content);
}

TEST_F(HubMedia, AnAnswerLargerThanTheLargestFileIsRefusedBeforeWriting) {
  auto hash = platform::sha256Hex("x");
  keepPart(hash, "0123456789");
  // The kept 10 bytes count towards the size. The second length alone is below 2^30, but 2^30 - 9
  // + 10 is one byte above it.
  for (std::uint64_t announced : {std::uint64_t{1} << 30, (std::uint64_t{1} << 30) - 9}) {
    hub_.onGet([announced](const httplib::Request& req, httplib::Response& res) {
      if (!req.get_header_value("Range").empty()) {
        res.status = 206;
        res.set_header("Content-Range", "bytes 10-");
      }
      // Sends no byte at all, so the refusal must come from the announced length. Waiting for the
      // body would end in a network error instead.
      res.set_content_provider(announced, "application/octet-stream",
                               [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    });
    EXPECT_EQ(replyText(download(hash)), "too_large: the file is too large") << announced;
    EXPECT_FALSE(fs::exists(part(hash)));
    // The refusal removed the part; the next length needs it again.
    keepPart(hash, "0123456789");
  }
}

// A successful download also tidies the folder for parts. Parts of the same file with another hash
// go at any age, other files once they are older than a week, and folders stay.
TEST_F(HubMedia, TheSweepRemovesOtherPartsOfTheFileAndOldLeftovers) {
  auto content = bytesOf(100);
  auto hash = platform::sha256Hex(content);
  auto parts = tree() / "media-part";
  fs::create_directories(parts / "folder.part");
  // Just written, so its age cannot be why it goes: it is the same media file under another hash.
  auto otherHash = parts / ("photo.jpg." + std::string(64, 'b') + ".part");
  // Also begins with "photo.jpg.", so comparing the start of the name alone would remove it
  // wrongly.
  auto otherFile = parts / ("photo.jpg.x.jpg." + std::string(64, 'c') + ".part");
  auto old = parts / "leftover";
  auto recent = parts / ("other.png." + std::string(64, 'd') + ".part");
  for (const auto& file : {otherHash, otherFile, old, recent}) writeAll(file, "x");
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));
  auto almostWeek = parts / "almost-a-week";
  writeAll(almostWeek, "x");
  // One minute short of seven days. The minute leaves room for the test to run before the limit is
  // reached.
  fs::last_write_time(almostWeek, fs::file_time_type::clock::now() - std::chrono::hours(24 * 7) + 1min);
  // Older than a week like the leftover, so it stays because it is a folder.
  fs::last_write_time(parts / "folder.part", fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));
  hub_.onGet(servesRanges(content));
  EXPECT_EQ(replyText(download(hash)), "200 ");
  EXPECT_FALSE(fs::exists(otherHash));
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(otherFile));  // a part of another media file whose name goes on
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_TRUE(fs::exists(almostWeek));
  EXPECT_TRUE(fs::is_directory(parts / "folder.part"));
}

TEST_F(HubMedia, RefusesNamesAndHashesBeforeAnyRequest) {
  auto hash = platform::sha256Hex("x");
  // The length 7 is given because the text holds a zero byte, at which a plain literal would end.
  for (const auto& name :
       std::vector<std::string>{"..", "../escape.jpg", "a/b.jpg", std::string("a\0b.jpg", 7), ".hidden", ""}) {
    EXPECT_EQ(replyText(downloadMedia(context(), transfer(hash, name))), "refused: media name not allowed") << name;
    EXPECT_EQ(replyText(uploadMedia(context(), transfer(hash, name))), "refused: media name not allowed") << name;
  }
  // The tree id goes into the request path too, and an underscore in it is refused with the same
  // text as a bad file name.
  EXPECT_EQ(replyText(downloadMedia(context(), transfer(hash, "photo.jpg", "tree_1"))),
            "refused: media name not allowed");
  // One digit short of the 64 of a SHA-256 in hex.
  EXPECT_EQ(replyText(download(std::string(63, 'a'))), "hash: the media record has no valid hash");
  EXPECT_EQ(replyText(downloadMedia(context(), {"h", "tree-1", "relative/tree", "photo.jpg", hash})),
            "not an allowed path: relative/tree");
  auto unknown = transfer(hash);
  unknown.hubId = "nobody";
  EXPECT_EQ(replyText(downloadMedia(context(), unknown)), "not_registered: this hub is not registered on this device");
  EXPECT_TRUE(hub_.seen().empty());
}

TEST_F(HubMedia, AHubThatCannotBeReachedOrATokenThatCannotBeSentEndsTheTransfer) {
  auto content = bytesOf(1000);
  auto hash = platform::sha256Hex(content);
  // The upload needs a readable file with a matching hash, or it would end before it tries the
  // hub.
  writeAll(media(), content);
  keepPart(hash, content.substr(0, 10));

  // A port that was free a moment ago: nothing listens there.
  int closedPort = 0;
  {
    net::SilentPort gone;
    // The port number outlives the object holding the port, which is released at the closing
    // brace.
    closedPort = gone.port();
  }
  ASSERT_TRUE(hub_client::register_insert_entry(
      folder_ / "hubs.json", "gone",
      HubEntry{"http://127.0.0.1:" + std::to_string(closedPort) + "/", "Gone", std::nullopt}));
  auto gone = transfer(hash);
  gone.hubId = "gone";
  EXPECT_EQ(replyText(downloadMedia(context(), gone)), "network: the hub cannot be reached");
  EXPECT_EQ(replyText(uploadMedia(context(), gone)), "network: the hub cannot be reached");
  // A failed connection costs nothing already downloaded.
  EXPECT_EQ(readAll(part(hash)), content.substr(0, 10));

  // Sent as it is, the line break would end the Authorization header and start a second one. The
  // token is refused before a request goes out.
  ASSERT_TRUE(store_.set(hub_client::hub_credential_key("h", "u1"), "bad\r\nX-Injected: 1"));
  EXPECT_EQ(replyText(download(hash)), "refused: token not valid");
  EXPECT_EQ(replyText(upload(hash)), "refused: token not valid");
  EXPECT_TRUE(hub_.seen().empty());
}

TEST_F(HubMedia, LinksAndFifosInTheMediaFolderAreNeverFollowed) {
  auto content = bytesOf(1000);
  auto hash = platform::sha256Hex(content);
  auto outside = folder_ / "outside.txt";
  writeAll(outside, "keep me");
  hub_.onGet(servesRanges(content));

  // At the target of a download: the link stays and what it points at is untouched.
  fs::create_symlink(outside, media());
  EXPECT_EQ(replyText(download(hash)), "file: the media file cannot be stored");
  EXPECT_TRUE(fs::is_symlink(media()));
  EXPECT_EQ(readAll(outside), "keep me");
  fs::remove(media());
  // Opening a fifo the ordinary way can wait for its other end, so this also shows that the
  // download ends instead of hanging.
  ASSERT_EQ(::mkfifo(media().c_str(), 0600), 0);
  EXPECT_EQ(replyText(download(hash)), "file: the media file cannot be stored");
  EXPECT_EQ(fs::status(media()).type(), fs::file_type::fifo);

  // At the part file: nothing is written through it.
  fs::create_directories(tree() / "media-part");
  // Creating the link throws if something is there already, so the failed downloads above must
  // have left no part.
  fs::create_symlink(outside, part(hash));
  EXPECT_EQ(replyText(download(hash)), "file: the media folder cannot be written");
  EXPECT_EQ(readAll(outside), "keep me");

  // As the file to upload: nothing is read through it, nothing sent.
  auto sentBefore = hub_.seen().size();
  // The fifo still stands in the media folder here. The hash is that of the outside file, so for
  // the link below a matching hash cannot be what stops the upload, only the link itself.
  EXPECT_EQ(replyText(upload(platform::sha256Hex("keep me"))), "file: the media file cannot be read");
  fs::remove(media());
  fs::create_symlink(outside, media());
  EXPECT_EQ(replyText(upload(platform::sha256Hex("keep me"))), "file: the media file cannot be read");
  EXPECT_EQ(hub_.seen().size(), sentBefore);
}

TEST_F(HubMedia, DownloadsKeepToTheBandwidthLimit) {
  auto content = bytesOf(200 * 1024);
  auto hash = platform::sha256Hex(content);
  hub_.onGet(servesRanges(content));
  hub_client::store_bandwidth_limit(200);  // KiB per second: about a second for the file
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(replyText(download(hash)), "200 ");
  auto took = std::chrono::steady_clock::now() - start;
  // The lower bound leaves a tenth of the expected second for the limiter's slack. The upper one
  // is wide, so a busy machine does not fail the test but a stall does.
  EXPECT_GE(took, 900ms);
  EXPECT_LT(took, 10s);
}

TEST_F(HubMedia, UploadsTheWholeFileWhenTheHubHoldsNothing) {
  auto content = bytesOf(200'000);
  writeAll(media(), content);
  // An upload first asks how much the hub holds. A 404 means nothing, so the file goes whole and
  // without a Content-Range.
  hub_.onGet(answers(404, "no such upload"));
  hub_.onPut(answers(201, "stored"));
  EXPECT_EQ(replyText(upload(platform::sha256Hex(content))), "201 stored");
  auto seen = hub_.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, std::string(kMediaPath) + "/upload");
  EXPECT_EQ(seen[1].method, "PUT");
  EXPECT_EQ(seen[1].path, kMediaPath);
  EXPECT_EQ(seen[1].body, content);
  EXPECT_EQ(seen[1].header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(seen[1].header("Content-Length"), "200000");
  EXPECT_EQ(seen[1].header("Content-Range"), "(none)");
  EXPECT_EQ(seen[1].header("Authorization"), std::string("Bearer ") + kToken);
}

// An offset counts only as a whole number above 0 and below the file size. Otherwise the upload
// falls back to the whole file, also when the answer is no JSON object.
TEST_F(HubMedia, UploadsResumeOnlyFromAnOffsetInsideTheFile) {
  auto content = bytesOf(5000);
  writeAll(media(), content);
  hub_.onPut(answers(201, ""));
  struct Case {
    std::string status;
    std::uint64_t from;
  };
  const Case cases[] = {
      {R"({"offset":1000})", 1000},
      {R"({"offset":0})", 0},
      {R"({"offset":5000})", 0},
      {R"({"offset":9000})", 0},
      {R"({"offset":-5})", 0},
      {R"({"offset":"1000"})", 0},
      {R"({"offset":1000.5})", 0},
      {"not json", 0},
      {R"([1000])", 0},
      // Only the exact text "exists" ends the upload.
      {R"({"status":"Exists","offset":1000})", 1000},
      {R"({"status":true})", 0},
  };
  for (const auto& [status, from] : cases) {
    hub_.onGet(answers(200, status));
    EXPECT_EQ(replyText(upload(platform::sha256Hex(content))), "201 ") << status;
    // Must be a copy: seen() returns a temporary, and a reference into it would dangle after this
    // line.
    const auto put = hub_.seen().back();
    EXPECT_EQ(put.body, content.substr(from)) << status;
    EXPECT_EQ(put.header("Content-Length"), std::to_string(5000 - from)) << status;
    // The fixed 1000 works because it is the one offset other than 0 in the table.
    EXPECT_EQ(put.header("Content-Range"), from ? "bytes 1000-4999/5000" : "(none)") << status;
  }
}

TEST_F(HubMedia, AnUploadTheHubAlreadyHasSendsNothing) {
  auto content = bytesOf(5000);
  writeAll(media(), content);
  // The token is in the body to show that a reply passed on without a PUT is redacted too.
  hub_.onGet(answers(200, R"({"status":"exists","token":"media-token"})"));
  EXPECT_EQ(replyText(upload(platform::sha256Hex(content))), R"(200 {"status":"exists","token":"[redacted]"})");
  ASSERT_EQ(hub_.seen().size(), 1u);
}

TEST_F(HubMedia, AnUploadRefusedAtItsOffsetIsSentWholeOnce) {
  auto content = bytesOf(5000);
  writeAll(media(), content);
  hub_.onGet(answers(200, R"({"offset":1000})"));
  hub_.onPut(answers(416, "range"));
  // The first 416 leads to one more try with the whole file; the second is passed on, so a
  // stubborn hub cannot cause a loop.
  EXPECT_EQ(replyText(upload(platform::sha256Hex(content))), "416 range");
  auto seen = hub_.seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].header("Content-Range"), "bytes 1000-4999/5000");
  EXPECT_EQ(seen[2].header("Content-Range"), "(none)");
  EXPECT_EQ(seen[2].body, content);
}

TEST_F(HubMedia, AnUploadChecksTheFileAgainstItsRecordFirst) {
  // The hash is compared before the hub is asked, so a file changed since its record was made is
  // not sent under the old hash.
  writeAll(media(), "changed since");
  EXPECT_EQ(replyText(upload(platform::sha256Hex("as recorded"))),
            "hash: the file on this computer differs from its record");
  fs::remove(media());
  EXPECT_EQ(replyText(upload(platform::sha256Hex("as recorded"))), "file: the media file cannot be read");
  EXPECT_TRUE(hub_.seen().empty());

  // An empty file is a valid upload: its hash matches, and it is sent with length 0. The same call
  // shows that a redirect after a PUT is not followed either.
  writeAll(media(), "");
  hub_.onPut(answers(302, ""));
  EXPECT_EQ(replyText(upload(platform::sha256Hex(""))),
            "redirect: the hub answered with a redirect, which is not followed");
  EXPECT_EQ(hub_.seen().back().header("Content-Length"), "0");
}

TEST_F(HubMedia, UploadsKeepToTheBandwidthLimit) {
  auto content = bytesOf(256 * 1024);
  writeAll(media(), content);
  // GET has no answer set and so gives 404, which makes the upload send the whole file.
  hub_.onPut(answers(201, ""));
  hub_client::store_bandwidth_limit(256);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(replyText(upload(platform::sha256Hex(content))), "201 ");
  auto took = std::chrono::steady_clock::now() - start;
  // 256 KiB at 256 KiB per second take about a second; the bounds are as wide as for the download.
  EXPECT_GE(took, 900ms);
  EXPECT_LT(took, 10s);
  EXPECT_EQ(hub_.seen().back().body, content);
}

TEST_F(HubMedia, HashAndPresenceOfLocalFiles) {
  writeAll(media(), "abc");
  writeAll(media("b.png"), "");
  fs::create_directories(media("folder.jpg"));
  // Points at a readable media file, so it is refused for being a link and not for a missing
  // target.
  fs::create_symlink(media(), media("link.jpg"));
  auto hash = [&](const std::string& name) { return hub_media_hash(tree().string(), name)->dump(); };
  EXPECT_EQ(hash("photo.jpg"), R"({"hash":"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"})");
  // A missing file, a link, a folder and two refused names get the same answer, so the caller
  // cannot tell the reasons apart.
  for (const char* none : {"missing.jpg", "link.jpg", "folder.jpg", "a..b", "../media/photo.jpg"})
    EXPECT_EQ(hash(none), R"({"hash":null})") << none;
  EXPECT_EQ(hub_media_hash("relative", "photo.jpg").error(), "not an allowed path: relative");

  // The two valid files stay in the order asked, and the repeated name is answered twice. An empty
  // file such as b.png counts as present.
  auto present = hub_media_present(
      tree().string(), {"photo.jpg", ".photo.jpg", "missing.jpg", "link.jpg", "folder.jpg", "b.png", "photo.jpg"});
  EXPECT_EQ(*present, (std::vector<std::string>{"photo.jpg", "b.png", "photo.jpg"}));
  EXPECT_EQ(hub_media_present("relative", {}).error(), "not an allowed path: relative");
  // Without the media folder the answer is an empty list, not an error.
  fs::remove_all(tree() / "media");
  EXPECT_TRUE(hub_media_present(tree().string(), {"photo.jpg"})->empty());
}

}  // namespace
}  // namespace verdalin::hub
