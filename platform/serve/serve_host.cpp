#include "serve_host.hpp"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <expected>
#include <fstream>
#include <future>
#include <thread>

#include "platform/core/asset_access.hpp"
#include "platform/core/embedded_files.hpp"
#include "platform/core/fatal.hpp"
#include "platform/core/log.hpp"
#include "platform/core/page_arguments.hpp"
#include "loopback_server.hpp"
#include "serve_policy.hpp"
#include "serve_security.hpp"
#include "test_dialogs.hpp"

namespace verdalin::platform {
namespace {

constexpr const char* kTarget = "verdalin_platform::serve";
constexpr const char* kNoDisplay = "dialog: no display in serve mode";
/// How long calls still running at a stop request may take to answer before the process ends without them.
constexpr auto kStopGrace = std::chrono::seconds(2);

std::string randomToken() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) fatalError("no random bytes for the serve token");
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : bytes) {
    token.push_back(digits[byte >> 4]);
    token.push_back(digits[byte & 15]);
  }
  return token;
}

/// Lines of one streamed answer: channel messages, then the final answer.
struct AnswerStream {
  std::mutex lock;
  std::condition_variable ready;
  std::deque<std::string> lines;
  bool finished = false;

  void push(std::string line, bool last) {
    {
      std::lock_guard guard(lock);
      lines.push_back(std::move(line) + "\n");
      finished = finished || last;
    }
    ready.notify_all();
  }
};

std::string finalLine(const CommandAnswer& answer) {
  if (auto* error = std::get_if<ErrorText>(&answer)) return jsonText(Json{{"error", error->text}});
  if (auto* json = std::get_if<Json>(&answer)) return jsonText(Json{{"ok", *json}});
  if (auto* written = std::get_if<JsonText>(&answer)) return R"({"ok":)" + written->text + "}";
  return jsonText(Json{{"error", "bytes answers cannot be streamed"}});
}

/// Sends a body as it is. The HTTP library would otherwise compress every answer
/// again on each request for clients that accept it, which costs far more than the
/// loopback transfer it saves.
template <class Body>
void sendAsIs(httplib::Response& response, Body body, const std::string& mimeType) {
  // An empty provider would go out without a length, and the page would wait for a body.
  if (body.empty()) return response.set_content(std::string(), mimeType);
  auto shared = std::make_shared<Body>(std::move(body));
  response.set_content_provider(shared->size(), mimeType,
                                [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  return sink.write(reinterpret_cast<const char*>(shared->data()) + offset, length);
                                });
}

void writeAnswer(httplib::Response& response, CommandAnswer answer) {
  if (auto* error = std::get_if<ErrorText>(&answer)) {
    response.status = 400;
    sendAsIs(response, jsonText(Json(error->text)), "application/json");
  } else if (auto* bytes = std::get_if<Bytes>(&answer)) {
    response.status = 200;
    sendAsIs(response, std::move(*bytes), "application/octet-stream");
  } else if (auto* written = std::get_if<JsonText>(&answer)) {
    response.status = 200;
    sendAsIs(response, std::move(written->text), "application/json");
  } else {
    response.status = 200;
    sendAsIs(response, jsonText(std::get<Json>(answer)), "application/json");
  }
}

bool acceptsBrotli(const httplib::Request& request) {
  const auto& accepted = request.get_header_value("Accept-Encoding");
  return accepted.find("br") != std::string::npos;
}

class ServeHost final : public WindowHost {
 public:
  ServeHost(App& app, const ServeOptions& options)
      : app_(app),
        options_(options),
        token_(randomToken()),
        pagePolicy_(servedContentSecurityPolicy(app.context().config.security.contentSecurityPolicy)) {}

  std::expected<void, std::string> createWindow(const WindowConfig& window) override {
    // Without a display the page is whatever browser opens the printed address.
    logInfo(kTarget, "window " + window.label + " is served to the browser");
    return {};
  }

  void exit(int code) override {
    exitCode_ = code;
    server_.stop();
  }

  void restart() override { exit(0); }

  void pickFiles(const FileDialogRequest&, FileDialogAnswer answer) override {
    if (!options_.testHooks) return answer(std::unexpected(kNoDisplay));
    testDialogs_.pickFiles(std::move(answer));
  }

  void showMessage(const MessageRequest&, MessageAnswer answer) override {
    if (!options_.testHooks) return answer(std::unexpected(kNoDisplay));
    testDialogs_.showMessage(std::move(answer));
  }


  int run() {
    // Answers are small and the page waits for each: send them at once, not after the peer's delayed ACK.
    server_.set_tcp_nodelay(true);
    // A page makes many calls over one connection; the library's default closes it after five.
    server_.set_keep_alive_max_count(100000);
    server_.set_payload_max_length(kMaxBodyBytes);
    // Runs once the headers are in, before any body is read: a refused request costs no memory.
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
      // The head views header values the library hands out as copies: judge it within this statement.
      auto refused = guard_.refusal(RequestHead{
          .method = request.method,
          .path = request.path,
          .host = request.get_header_value("Host"),
          .origin = request.get_header_value("Origin"),
          .authorization = request.get_header_value("Authorization"),
          .tokenParameter = request.get_param_value("token"),
          .contentLength = request.get_header_value("Content-Length"),
          .transferEncoding = request.has_header("Transfer-Encoding"),
      });
      if (!refused) return httplib::Server::HandlerResponse::Unhandled;
      response.status = refused->status;
      response.set_content(std::string(refused->text), "text/plain");
      LoopbackServer::closeAfterAnswer(response);
      return httplib::Server::HandlerResponse::Handled;
    });
    server_.Post(R"(/ipc/(.+))", [this](const httplib::Request& request, httplib::Response& response,
                                        const httplib::ContentReader& reader) {
      auto body = readCallBody(request, reader);
      if (!body) {
        response.status = body.error();
        response.set_content(body.error() == 415 ? "unsupported body" : "bad request", "text/plain");
        LoopbackServer::closeAfterAnswer(response);
        return;
      }
      handleIpc(request, *body, response);
    });
    server_.Get("/asset", [this](const httplib::Request& request, httplib::Response& response) {
      serveAsset(request, response);
    });
    if (options_.testHooks)
      server_.Post("/test/dialog-answers", [this](const httplib::Request& request, httplib::Response& response) {
        queueDialogAnswers(request, response);
      });
    server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      auto served = serveEmbedded(*app_.context().frontend, request.path, pagePolicy_);
      response.status = served.status;
      if (served.contentSecurityPolicy) {
        response.set_header("Content-Security-Policy", *served.contentSecurityPolicy);
        for (auto [name, value] : kPageAnswerHeaders) response.set_header(std::string(name), std::string(value));
      }
      response.set_header("X-Content-Type-Options", "nosniff");
      if (!served.brotliBody.empty() && acceptsBrotli(request)) {
        // The front end is stored Brotli-compressed: hand it over as stored.
        response.set_header("Content-Encoding", "br");
        sendAsIs(response, std::string(served.brotliBody.begin(), served.brotliBody.end()), served.mimeType);
      } else {
        sendAsIs(response, std::string(served.body.begin(), served.body.end()), served.mimeType);
      }
    });

    int port = server_.bindLoopback(options_.port);
    if (port <= 0) {
      std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", options_.port);
      return 1;
    }
    guard_ = ServeGuard(static_cast<std::uint16_t>(port), token_);
    stopOnSignals();
    std::printf("serving http://127.0.0.1:%d/?token=%s\n", port, token_.c_str());
    std::fflush(stdout);
    server_.listen_after_bind();
    return exitCode_;
  }

 private:
  /// The body of a call, read into room for its declared length: the library would grow it a
  /// few kilobytes at a time, copying a file the page writes over and over. Room is left
  /// after it for the parser's padding. The length was checked against the cap before any
  /// of it was read. The error is the status to answer.
  static std::expected<std::string, int> readCallBody(const httplib::Request& request,
                                                      const httplib::ContentReader& reader) {
    // A call is JSON or bytes; a form would be taken apart by the library, into nothing a command reads.
    if (request.is_multipart_form_data()) return std::unexpected(415);
    std::string body;
    auto declared = request.get_header_value<std::uint64_t>("Content-Length");
    body.reserve(std::min<std::uint64_t>(declared, kMaxBodyBytes) + kPageJsonPadding);
    bool whole = reader([&body](const char* data, std::size_t size) {
      body.append(data, size);
      return true;
    });
    if (!whole || body.size() != declared) return std::unexpected(400);
    return body;
  }

  /// The call's JSON read where it lies, behind padding written into the room left after it.
  static std::expected<std::shared_ptr<PageArguments>, std::string> parseInPlace(std::string& body) {
    const std::size_t length = body.size();
    body.append(kPageJsonPadding, ' ');
    return PageArguments::parse(std::string_view(body.data(), length), kPageJsonPadding);
  }

  void handleIpc(const httplib::Request& request, std::string& body, httplib::Response& response) {
    CommandCall call;
    call.name = request.matches[1];
    if (request.get_header_value("Content-Type").starts_with("application/octet-stream")) {
      call.payload = Bytes(body.begin(), body.end());
      // Bytes beside arguments: those stand in the address, the body is the bytes alone.
      if (request.has_param("arguments")) {
        auto parsed = PageArguments::parse(request.get_param_value("arguments"));
        if (!parsed) {
          writeAnswer(response, ErrorText{std::move(parsed.error())});
          return;
        }
        call.attached = std::move(std::get<Bytes>(call.payload));
        call.payload = std::move(*parsed);
      }
    } else {
      auto parsed = body.empty() ? PageArguments::parse("{}") : parseInPlace(body);
      if (!parsed) {
        writeAnswer(response, ErrorText{std::move(parsed.error())});
        return;
      }
      call.payload = std::move(*parsed);
    }

    if (request.get_header_value("Accept").starts_with("application/x-ndjson")) {
      streamCall(std::move(call), response);
      return;
    }
    auto promise = std::make_shared<std::promise<CommandAnswer>>();
    auto answered = std::make_shared<std::atomic<bool>>(false);
    call.respond = [promise, answered](CommandAnswer answer) {
      if (!answered->exchange(true)) promise->set_value(std::move(answer));
    };
    auto future = promise->get_future();
    app_.handleCall(std::move(call));
    writeAnswer(response, future.get());
  }

  /// A file of the asset scope: GET /asset?path=…&token=…, the same rule as the window's asset protocol.
  void serveAsset(const httplib::Request& request, httplib::Response& response) {
    std::filesystem::path path = request.get_param_value("path");
    std::error_code error;
    if (!app_.assetReadable(path) || !std::filesystem::is_regular_file(path, error)) {
      response.status = 403;
      response.set_content("forbidden", "text/plain");
      return;
    }
    auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    auto length = std::filesystem::file_size(path, error);
    if (!*file || error) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    auto mimeType = assetMimeType(path);
    if (auto policy = assetContentSecurityPolicy(mimeType))
      response.set_header("Content-Security-Policy", std::string(*policy));
    response.set_header("X-Content-Type-Options", "nosniff");
    // The address holds the token: a link in a document opened from here must not pass it on.
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_content_provider(length, mimeType, [file](std::size_t offset, std::size_t size, httplib::DataSink& sink) {
      char buffer[64 * 1024];
      file->seekg(static_cast<std::streamoff>(offset));
      file->read(buffer, static_cast<std::streamsize>(std::min(size, sizeof buffer)));
      auto got = file->gcount();
      return got > 0 && sink.write(buffer, static_cast<std::size_t>(got));
    });
  }

  /// Test hook: POST /test/dialog-answers with a JSON list of the answers the next dialogs give.
  void queueDialogAnswers(const httplib::Request& request, httplib::Response& response) {
    auto answers = parsePageJson(request.body);
    bool queued = answers && testDialogs_.queue(std::move(*answers));
    response.status = queued ? 204 : 400;
    if (!queued) response.set_content("a list of answers is expected", "text/plain");
  }

  /// Progress channels: the answer becomes NDJSON, one line per channel message and
  /// a last line with the result.
  void streamCall(CommandCall call, httplib::Response& response) {
    auto stream = std::make_shared<AnswerStream>();
    auto answered = std::make_shared<std::atomic<bool>>(false);
    call.respond = [stream, answered](CommandAnswer answer) {
      if (!answered->exchange(true)) stream->push(finalLine(answer), true);
    };
    call.openChannel = [stream](const Json& reference) -> std::optional<ProgressSender> {
      if (!reference.is_object() || !reference.contains("__channel__") || !reference["__channel__"].is_number_unsigned())
        return std::nullopt;
      auto id = reference["__channel__"].get<std::uint64_t>();
      return ProgressSender([stream, id](const Json& message) {
        stream->push(jsonText(Json{{"channel", id}, {"message", message}}), false);
      });
    };
    app_.handleCall(std::move(call));
    response.status = 200;
    response.set_chunked_content_provider("application/x-ndjson", [stream](std::size_t, httplib::DataSink& sink) {
      std::unique_lock guard(stream->lock);
      stream->ready.wait(guard, [&] { return !stream->lines.empty() || stream->finished; });
      while (!stream->lines.empty()) {
        auto line = std::move(stream->lines.front());
        stream->lines.pop_front();
        if (!sink.write(line.data(), line.size())) return false;
      }
      if (stream->finished) sink.done();
      return true;
    });
  }

  /// SIGTERM and SIGINT stop the server; main blocks them in every thread. The server
  /// waits for the calls under way, so one that does not end (a statement, a child
  /// process) would keep the process alive: after a grace it ends without them. A tree
  /// holds whole transactions only, however the process ends.
  void stopOnSignals() {
    std::thread([this] {
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGTERM);
      sigaddset(&set, SIGINT);
      int received = 0;
      sigwait(&set, &received);
      exit(0);
      std::this_thread::sleep_for(kStopGrace);
      logWarn(kTarget, "calls were still running at the stop request; the process ends without them");
      std::_Exit(0);
    }).detach();
  }

  App& app_;
  ServeOptions options_;
  std::string token_;
  std::string pagePolicy_;
  ServeGuard guard_{0, ""};
  LoopbackServer server_;
  TestDialogs testDialogs_;
  int exitCode_ = 0;
};

}  // namespace

int runServeMode(App& app, const ServeOptions& options) {
  ServeHost host(app, options);
  app.attachHost(host);
  if (auto started = app.start(); !started) fatalError(started.error());
  return host.run();
}

}  // namespace verdalin::platform
