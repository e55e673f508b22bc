/*
 * Turns one request into a run of the Claude Code program and its output back into an answer.
 * run_claude sets the order: work folder, arguments, prompt file, child process, then the reading
 * of what the child printed. The first step that fails ends the run with its error text, and the
 * later ones are not reached. The system prompt travels by file, the message and images by
 * standard input, the model and schema by argument.
 */
#include "claude_run.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "backend/db/record_id.hpp"
#include "cli_errors.hpp"
#include "cli_text.hpp"
#include "output_events.hpp"
#include "platform/core/error_kind.hpp"
#include "work_folder.hpp"

namespace verdalin::ai_cli {

using platform::ErrorKind;
using platform::errorText;

namespace {

using platform::Json;

constexpr std::size_t kMaxModelBytes = 80;
constexpr const char* kDefaultSystemPrompt = "You are a helpful assistant.";

// Plain ranges rather than std::isalnum, which depends on the locale and is undefined for negative
// char values, as the bytes of non-ASCII text can be.
bool isAsciiAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

/// A model name cannot be taken for an option or carry anything but a name.
bool isSafeModelName(std::string_view model) {
  // The first character must be a letter or digit, so "-rf" cannot pass as an option; "[x]" is
  // refused too, though brackets may come later in a name.
  if (model.empty() || model.size() > kMaxModelBytes || !isAsciiAlphanumeric(model.front())) return false;
  for (char c : model)
    if (!isAsciiAlphanumeric(c) && c != '-' && c != '.' && c != '[' && c != ']' && c != '_') return false;
  return true;
}

// Invalid UTF-8 is replaced instead of making dump throw. Without indentation the result is a
// single line, since line breaks inside strings are escaped; claude_input depends on that.
std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The system prompt goes in a file only this user can read: an argument would show
// it in the process list and can pass the system's per-argument limit once it
// carries a long help text.
std::expected<void, std::string> writePrivately(const std::filesystem::path& file, std::string_view text) {
  // Reads errno when called, so nothing that may change errno can stand between the failed call
  // and this.
  auto fail = [] {
    return std::unexpected(errorText(ErrorKind::Network, "cannot write system prompt: " + std::generic_category().message(errno)));
  };
  // O_EXCL refuses a file that already exists and O_NOFOLLOW a symbolic link as the last part of
  // the path. The mode is given at creation, so there is no moment with wider access.
  int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return fail();
  for (std::size_t written = 0; written < text.size();) {
    ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // close may overwrite errno, and the message must tell why the write failed.
      int saved = errno;
      ::close(descriptor);
      errno = saved;
      return fail();
    }
    // write may take only part of the text; the next round goes on from there.
    written += static_cast<std::size_t>(count);
  }
  // Some file systems report a failed write only at close.
  if (::close(descriptor) != 0) return fail();
  return {};
}

}  // namespace

std::string claude_system_prompt(const CliRunRequest& request) {
  return has_visible_text(request.system) ? request.system : kDefaultSystemPrompt;
}

std::expected<std::vector<std::string>, std::string> claude_arguments(const CliRunRequest& request,
                                                                      const std::filesystem::path& promptFile) {
  // The two empty strings are real arguments, the values of --tools and --setting-sources; without
  // them the next option would be taken as the value.
  std::vector<std::string> arguments = {"-p",
                                        "--input-format",
                                        "stream-json",
                                        "--output-format",
                                        "stream-json",
                                        "--verbose",
                                        "--tools",
                                        "",
                                        "--no-session-persistence",
                                        "--disable-slash-commands",
                                        "--setting-sources",
                                        "",
                                        "--strict-mcp-config",
                                        "--system-prompt-file",
                                        promptFile.string()};
  if (request.model && !request.model->empty()) {
    if (!isSafeModelName(*request.model))
      return std::unexpected(errorText(ErrorKind::BadRequest, "invalid model name " + *request.model));
    arguments.insert(arguments.end(), {"--model", *request.model});
  }
  if (request.schema) arguments.insert(arguments.end(), {"--json-schema", compact(*request.schema)});
  return arguments;
}

std::string claude_input(const CliRunRequest& request) {
  Json content = Json::array();
  for (const auto& image : request.images)
    content.push_back(
        {{"type", "image"}, {"source", {{"type", "base64"}, {"media_type", image.mediaType}, {"data", image.data}}}});
  content.push_back({{"type", "text"}, {"text", request.text}});
  Json line = {{"type", "user"}, {"message", {{"role", "user"}, {"content", std::move(content)}}}};
  return compact(line) + "\n";
}

std::expected<CliRunResult, std::string> read_claude_output(const CliChildOutput& output) {
  std::optional<Json> result;
  // Answering false ends the reading, so a later "result" event cannot replace the first.
  read_output_events(output.standardOutput, [&](const Json& event) {
    if (text_field(event, "type") != "result") return true;
    result = event;
    return false;
  });
  if (!result) return std::unexpected(stopped_answer(output));

  std::string text = text_field(*result, "result").value_or("");
  // Only a JSON true marks a failure; a missing field or another type goes on as an answer.
  if (auto failed = result->find("is_error"); failed != result->end() && *failed == true) {
    std::optional<std::uint64_t> status;
    // A negative or non-integer status is left out, and the error is then classified by its text
    // alone.
    if (auto code = result->find("api_error_status");
        code != result->end() && (code->is_number_unsigned() || (code->is_number_integer() && *code >= 0)))
      status = code->get<std::uint64_t>();
    return std::unexpected(classify_cli_error(text, status));
  }

  CliRunResult answer;
  answer.text = std::move(text);
  if (auto structured = result->find("structured_output"); structured != result->end()) answer.structured = *structured;
  // Keys of a JSON object are held in byte order: the first is the one wanted.
  if (auto usage = result->find("modelUsage"); usage != result->end() && usage->is_object() && !usage->empty())
    answer.model = usage->begin().key();
  Json usage = result->value("usage", Json::object());
  for (const char* key : {"input_tokens", "cache_creation_input_tokens", "cache_read_input_tokens"}) {
    std::uint64_t count = count_field(usage, key);
    // Tests the room left before adding, so the sum stops at UINT64_MAX instead of wrapping round.
    // Counts of 3, 4 and 5 give 12.
    answer.inputTokens = count > UINT64_MAX - answer.inputTokens ? UINT64_MAX : answer.inputTokens + count;
  }
  answer.outputTokens = count_field(usage, "output_tokens");
  answer.stopReason = text_field(*result, "stop_reason").value_or("unknown");
  return answer;
}

std::expected<CliRunResult, std::string> run_claude(const std::filesystem::path& tempFolder,
                                                    const std::filesystem::path& program,
                                                    const CliRunRequest& request, std::chrono::seconds timeLimit) {
  auto folder = prepare_work_folder(tempFolder);
  if (!folder) return std::unexpected(folder.error());
  // Lives until this function returns, as the program reads the file while it runs. The new id in
  // the name keeps runs that share the folder apart.
  RemovedWhenDone prompt(*folder / ("system-" + db::newRecordId() + ".txt"));
  // Checked before the prompt is written, so a refused model name leaves no file and starts
  // nothing.
  auto arguments = claude_arguments(request, prompt.path());
  if (!arguments) return std::unexpected(arguments.error());
  auto written = writePrivately(prompt.path(), claude_system_prompt(request));
  if (!written) return std::unexpected(written.error());
  auto output = run_cli_child(program, *arguments, *folder, claude_input(request), timeLimit);
  if (!output) return std::unexpected(output.error());
  return read_claude_output(*output);
}

}  // namespace verdalin::ai_cli
