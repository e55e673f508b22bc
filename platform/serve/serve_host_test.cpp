#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

  httplib::Result post(const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", port_);
    client.set_url_encode(false);
    client.set_read_timeout(10, 0);
    return client.Post(path.c_str(), {{"Authorization", "Bearer " + token_}}, body, "application/json");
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

}  // namespace
}  // namespace verdalin::platform
