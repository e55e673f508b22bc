#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/json.hpp"

extern char** environ;

namespace verdalin::platform {
namespace {

/// The program in serve mode with a throwaway home, for requests as a browser makes them.
class ServeProcess {
 public:
  ServeProcess() {
    char pattern[] = "/tmp/verdalin-serve-XXXXXX";
    home_ = ::mkdtemp(pattern);
    const char* binary = std::getenv("VERDALIN_BINARY");
    if (!binary) return;
    std::string env[] = {"HOME=" + home_.string(), "XDG_DATA_HOME=" + (home_ / "data").string(),
                         "XDG_STATE_HOME=" + (home_ / "state").string(),
                         "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                         "XDG_CACHE_HOME=" + (home_ / "cache").string(), "PATH=/usr/bin:/bin"};
    char* envp[std::size(env) + 1] = {};
    for (std::size_t i = 0; i < std::size(env); ++i) envp[i] = env[i].data();
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char serve[] = "--serve";
    char* argv[] = {const_cast<char*>(binary), serve, nullptr};
    bool spawned = posix_spawn(&pid_, binary, &actions, nullptr, argv, envp) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (!spawned) {
      pid_ = -1;
      ::close(out[0]);
      return;
    }
    // "serving http://127.0.0.1:<port>/?token=<token>"
    FILE* lines = ::fdopen(out[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, lines)) {
      std::string text(line);
      auto at = text.find("http://127.0.0.1:");
      auto token = text.find("?token=");
      if (!text.starts_with("serving ") || at == std::string::npos || token == std::string::npos) continue;
      port_ = std::stoi(text.substr(at + 17));
      token_ = text.substr(token + 7);
      while (!token_.empty() && (token_.back() == '\n' || token_.back() == '\r')) token_.pop_back();
      break;
    }
    std::fclose(lines);
  }

  ~ServeProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

  bool ready() const { return port_ > 0; }
  const std::filesystem::path& home() const { return home_; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }

  const std::string& token() const { return token_; }

  /// Waits up to `limit` for the process to end; true when it did.
  bool endsWithin(std::chrono::seconds limit) {
    for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  httplib::Result post(const std::string& path, const std::string& body, httplib::Headers headers = {}) {
    httplib::Client client("127.0.0.1", port_);
    client.set_url_encode(false);
    client.set_read_timeout(10, 0);
    headers.emplace("Authorization", "Bearer " + token_);
    return client.Post(path.c_str(), headers, body, "application/json");
  }

  /// A field of the process's memory in /proc, such as "VmRSS", in kB.
  long memoryKb(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    return -1;
  }

 private:
  std::filesystem::path home_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string token_;
};

struct ErrorCase {
  const char* name;
  const char* path;
  std::string body;
  const char* text;
};

/// A value nested as deep as the one that once brought the process down (~260 KB).
std::string deeplyNested() { return std::string(130'000, '[') + std::string(130'000, ']'); }

class ServeErrorAnswer : public testing::TestWithParam<ErrorCase> {};

// An error answer is a JSON string even when the text it carries holds bytes that are not UTF-8.
TEST_P(ServeErrorAnswer, IsAJsonString) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready()) << "serve mode did not start";
  auto answer = serve.post(GetParam().path, GetParam().body);
  ASSERT_TRUE(answer) << httplib::to_string(answer.error());
  EXPECT_EQ(answer->status, 400);
  auto body = Json::parse(answer->body, nullptr, false);
  ASSERT_TRUE(body.is_string()) << answer->body;
  EXPECT_EQ(body.get<std::string>(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ServeErrorAnswer,
    testing::Values(ErrorCase{"commandNameNotUtf8", "/ipc/%FF", "{}", "Command \xEF\xBF\xBD not found"},
                    ErrorCase{"pluginArgumentsNotAMap", "/ipc/plugin:fs%7Cexists", "[1]",
                              "invalid args for command `plugin:fs|exists`: invalid type: sequence, expected a map"},
                    ErrorCase{"queryParamsNestedTooDeep", "/ipc/query",
                              R"({"tree":"t","sql":"SELECT ?","params":)" + deeplyNested() + "}",
                              "invalid args: the arguments nest deeper than 512 levels"},
                    ErrorCase{"pluginArgumentsNestedTooDeep", "/ipc/plugin:store%7Cset",
                              R"({"store":"settings.json","key":"k","value":)" + deeplyNested() + "}",
                              "invalid args: the arguments nest deeper than 512 levels"}),
    [](const auto& testCase) { return testCase.param.name; });

// Rows written as JSON by the back end travel as they are: the body of a plain answer,
// the "ok" of a streamed one.
TEST(ServeAnswer, RowsWrittenAsJsonAreTheBodyAsTheyStand) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready()) << "serve mode did not start";
  auto created = serve.post("/ipc/create_tree", Json{{"path", (serve.home() / "Rijen.verdalin").string()}}.dump());
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 200) << created->body;
  auto call = Json{{"tree", Json::parse(created->body)}, {"sql", "SELECT 1, 'a\"b', NULL UNION ALL SELECT ?, '', 2.5"}, {"params", {7}}}.dump();
  auto plain = serve.post("/ipc/query_rows", call);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 200);
  EXPECT_EQ(plain->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(plain->body, R"([[1,"a\"b",null],[7,"",2.5]])");
  auto streamed = serve.post("/ipc/query_rows", call, {{"Accept", "application/x-ndjson"}});
  ASSERT_TRUE(streamed);
  EXPECT_EQ(streamed->body, R"({"ok":[[1,"a\"b",null],[7,"",2.5]]})" "\n");
}

// Bytes beside arguments: the arguments stand in the address, the body is the bytes as they are.
TEST(ServeAnswer, BytesBesideArgumentsAreTheBodyAsItStands) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready()) << "serve mode did not start";
  auto path = (serve.home() / "out.ged").string();
  auto opened = serve.post("/ipc/open_file_stream", Json{{"path", path}}.dump());
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->status, 200) << opened->body;
  auto stream = Json::parse(opened->body).get<std::string>();
  httplib::Client client("127.0.0.1", serve.port());
  client.set_url_encode(false);
  httplib::Headers headers{{"Authorization", "Bearer " + serve.token()}};
  auto write = [&](const std::string& arguments, const std::string& bytes) {
    return client.Post(httplib::append_query_params("/ipc/write_file_stream", {{"arguments", arguments}}).c_str(), headers,
                       bytes, "application/octet-stream");
  };
  const std::string bytes("\xef\xbb\xbf" "0 HEAD\r\n\0\xff", 13);
  auto written = write(Json{{"stream", stream}, {"offset", 0}}.dump(), bytes);
  ASSERT_TRUE(written) << httplib::to_string(written.error());
  EXPECT_EQ(written->status, 200) << written->body;
  auto unreadable = write("{\"stream\":", "x");
  ASSERT_TRUE(unreadable);
  EXPECT_NE(unreadable->status, 200);
  // Without arguments in the address the bytes are the whole payload, which no argument can be read from.
  auto bare = client.Post("/ipc/write_file_stream", headers, "x", "application/octet-stream");
  ASSERT_TRUE(bare);
  EXPECT_NE(bare->body.find("bytes payload"), std::string::npos) << bare->body;
  auto closed = serve.post("/ipc/close_file_stream", Json{{"stream", stream}}.dump());
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->body, "13");
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), bytes);
}

/// A raw connection to the server, for peers that misbehave.
class Peer {
 public:
  explicit Peer(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Peer() { ::close(fd_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool connected() const { return connected_; }
  bool send(std::string_view bytes) { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()); }
  /// Tells the server nothing more comes, as a peer does that stops mid-body.
  void finishSending() { ::shutdown(fd_, SHUT_WR); }
  bool readable(int milliseconds) const {
    pollfd entry{fd_, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
  }
  /// What the server sent until it closed, or until `milliseconds` passed without a byte.
  std::string receive(int milliseconds) {
    std::string got;
    char buffer[4096];
    while (readable(milliseconds)) {
      auto n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  /// Sends `total` bytes of body in pieces until the server answers or stops reading.
  void streamBody(std::uint64_t total) {
    static const std::string piece(64 * 1024, 'x');
    for (std::uint64_t sent = 0; sent < total && !readable(0); sent += piece.size())
      if (!send(piece)) return;
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::string requestHead(int port, const std::string& line, const std::string& headers = "") {
  return line + "\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + headers + "\r\n";
}

/// The time an ordinary call takes to answer, while the server has the given peers.
std::chrono::milliseconds timeOfACall(ServeProcess& serve) {
  auto started = std::chrono::steady_clock::now();
  auto answer = serve.post("/ipc/list_recent", "{}");
  EXPECT_TRUE(answer) << httplib::to_string(answer.error());
  if (answer) {
    EXPECT_EQ(answer->status, 200) << answer->body;
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
}

constexpr int kPeers = 64;
constexpr std::chrono::seconds kCallBound{1};

// Peers that send their request a byte at a time hold no worker another call needs.
TEST(ServeUnderLoad, SlowPeersDoNotHoldUpACall) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready()) << "serve mode did not start";
  std::vector<std::unique_ptr<Peer>> peers;
  for (int i = 0; i < kPeers; ++i) peers.push_back(std::make_unique<Peer>(serve.port()));
  auto request = requestHead(serve.port(), "GET / HTTP/1.1");
  std::atomic<bool> trickling = true;
  std::thread trickler([&] {
    for (std::size_t at = 0; trickling && at < request.size(); ++at) {
      for (auto& peer : peers) peer->send(request.substr(at, 1));
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_LT(timeOfACall(serve), kCallBound);
  trickling = false;
  trickler.join();
}

// Connections that never send anything hold no worker another call needs.
TEST(ServeUnderLoad, IdlePeersDoNotHoldUpACall) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready()) << "serve mode did not start";
  std::vector<std::unique_ptr<Peer>> peers;
  for (int i = 0; i < kPeers; ++i) peers.push_back(std::make_unique<Peer>(serve.port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_LT(timeOfACall(serve), kCallBound);
}

// A request whose headers never end is cut off instead of holding its connection.
TEST(ServeUnderLoad, ARequestTrickledInIsCutOff) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready()) << "serve mode did not start";
  Peer peer(serve.port());
  ASSERT_TRUE(peer.connected());
  auto started = std::chrono::steady_clock::now();
  bool cut = false;
  for (int byte = 0; byte < 40 && !cut; ++byte) {
    cut = !peer.send("a") || peer.readable(1000);
  }
  EXPECT_TRUE(cut) << "still open after "
                   << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()
                   << " s";
}

// Without the token, neither a huge body nor a request line without end is read
// into memory: the first is refused from its headers, the second cut off.
TEST(ServeUnderLoad, HugeRequestsWithoutTheTokenCostNoMemory) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready()) << "serve mode did not start";
  timeOfACall(serve);
  long rssBefore = serve.memoryKb("VmRSS");
  long peakBefore = serve.memoryKb("VmHWM");
  ASSERT_GT(rssBefore, 0);

  constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
  Peer body(serve.port());
  ASSERT_TRUE(body.connected());
  ASSERT_TRUE(body.send(requestHead(serve.port(), "POST /ipc/query HTTP/1.1",
                                    "Content-Type: application/json\r\nContent-Length: " + std::to_string(kGiB) + "\r\n")));
  body.streamBody(kGiB);
  EXPECT_TRUE(body.receive(10000).starts_with("HTTP/1.1 403"));

  Peer line(serve.port());
  ASSERT_TRUE(line.connected());
  line.send("GET /");
  line.streamBody(64 * 1024 * 1024);
  line.receive(10000);

  constexpr long kFewMegabytesKb = 8 * 1024;
  EXPECT_LT(serve.memoryKb("VmRSS") - rssBefore, kFewMegabytesKb);
  EXPECT_LT(serve.memoryKb("VmHWM") - peakBefore, kFewMegabytesKb);
}

// The limits leave room for the largest calls the page makes, and refuse a larger
// body from its length alone.
TEST(ServeUnderLoad, ALargeCallIsReadWholeAndATooLargeOneRefusedUnread) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready()) << "serve mode did not start";
  auto large = serve.post("/ipc/list_recent", R"({"padding":")" + std::string(32 * 1024 * 1024, 'x') + R"("})");
  ASSERT_TRUE(large) << httplib::to_string(large.error());
  EXPECT_EQ(large->status, 200) << large->body;
  EXPECT_EQ(large->body, "[]");

  Peer peer(serve.port());
  ASSERT_TRUE(peer.connected());
  ASSERT_TRUE(peer.send(requestHead(serve.port(), "POST /ipc/list_recent HTTP/1.1",
                                    "Authorization: Bearer " + serve.token() + "\r\nContent-Length: 268435457\r\n")));
  auto answer = peer.receive(10000);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer;
  EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
}

// A call is JSON or bytes: a form is refused before its parts are read, and a body
// that ends before its declared length reaches no command.
TEST(ServeUnderLoad, FormsAndCutBodiesAreRefused) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready()) << "serve mode did not start";
  httplib::Client client("127.0.0.1", serve.port());
  httplib::Headers headers{{"Authorization", "Bearer " + serve.token()}};
  auto form = client.Post("/ipc/list_recent", headers, "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b--\r\n",
                          "multipart/form-data; boundary=b");
  ASSERT_TRUE(form) << httplib::to_string(form.error());
  EXPECT_EQ(form->status, 415);

  Peer cut(serve.port());
  ASSERT_TRUE(cut.connected());
  ASSERT_TRUE(cut.send(requestHead(serve.port(), "POST /ipc/list_recent HTTP/1.1",
                                   "Authorization: Bearer " + serve.token() +
                                       "\r\nContent-Type: application/json\r\nContent-Length: 100\r\n")));
  ASSERT_TRUE(cut.send("{}"));
  cut.finishSending();
  EXPECT_FALSE(cut.receive(10000).starts_with("HTTP/1.1 200"));

  auto after = serve.post("/ipc/list_recent", "{}");
  ASSERT_TRUE(after) << httplib::to_string(after.error());
  EXPECT_EQ(after->status, 200);
}

TEST(ServeStop, ATermRequestEndsTheProcessWhileAStatementRunsOn) {
  ServeProcess serve;
  ASSERT_TRUE(serve.ready());
  auto created = serve.post("/ipc/create_tree", Json{{"path", (serve.home() / "t.verdalin").string()}}.dump());
  ASSERT_TRUE(created && created->status == 200);
  auto tree = Json::parse(created->body).get<std::string>();
  // Runs far longer than the wait below: only the stop can end the process in time.
  std::thread endless([&] {
    (void)serve.post("/ipc/query", Json{{"tree", tree},
                                        {"sql", "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                                "SELECT count(*) FROM n"},
                                        {"params", Json::array()}}
                                      .dump());
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(serve.pid(), SIGTERM);
  EXPECT_TRUE(serve.endsWithin(std::chrono::seconds(20)));
  endless.join();
}

}  // namespace
}  // namespace verdalin::platform
