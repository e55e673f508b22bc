/*
 * Runs Codex for one request and turns what it prints into an answer or an error text. `run_codex`
 * checks the login, makes a folder for the run, writes the images there and starts the program in
 * it with the prompt on standard input. The arguments, the prompt and the reading of the events
 * are functions of their own that touch no files, so each can be checked without a run. The image
 * files and the `-i` arguments share one list of names, relative to the run's folder.
 */
#include "codex_run.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "backend/db/record_id.hpp"
#include "cli_errors.hpp"
#include "cli_status.hpp"
#include "cli_text.hpp"
#include "output_events.hpp"
#include "platform/core/base64.hpp"
#include "platform/core/error_kind.hpp"
#include "work_folder.hpp"

namespace verdalin::ai_cli {

using platform::ErrorKind;
using platform::errorText;

namespace {

using platform::Json;

constexpr const char* kStayWithTheText = "Answer from the text below only. Do not use any tool, search or command.";
constexpr const char* kAnswerInSchema =
    "Reply with a single JSON object that matches the following JSON schema and nothing else (no code fence, no "
    "explanation)";
/// Features that could reach outside the prompt; every one is switched off.
constexpr std::array<const char*, 13> kDisabledFeatures = {
    "shell_tool",  "unified_exec",     "apps",  "plugins",      "browser_use", "computer_use",  "image_generation",
    "multi_agent", "view_image",       "hooks", "skill_search", "tool_suggest", "in_app_browser"};

std::expected<void, std::string> writeImage(const std::filesystem::path& file, const platform::Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in the
  // check below.
  if (out) out.close();
  if (!out)
    return std::unexpected(
        errorText(ErrorKind::Network, "cannot write image: " + std::generic_category().message(errno)));
  return {};
}

}  // namespace

// The media type only picks one of four fixed endings and is never copied into the name, so it
// cannot add path parts. It is compared exactly: "IMAGE/PNG" gets `jpg`, like any unknown type.
std::string codex_image_name(std::size_t index, std::string_view mediaType) {
  std::string extension = mediaType == "image/webp" ? "webp"
                          : mediaType == "image/png" ? "png"
                          : mediaType == "image/gif" ? "gif"
                                                     : "jpg";
  return "img-" + std::to_string(index) + "." + extension;
}

std::vector<std::string> codex_arguments(const std::vector<std::string>& imageNames) {
  std::vector<std::string> arguments = {"exec", "--json"};
  for (const auto& name : imageNames) arguments.insert(arguments.end(), {"-i", name});
  arguments.insert(arguments.end(), {"-s", "read-only", "--skip-git-repo-check", "--ephemeral", "--ignore-user-config",
                                     "--ignore-rules", "-c", "web_search=disabled"});
  for (const char* feature : kDisabledFeatures) arguments.insert(arguments.end(), {"--disable", feature});
  arguments.push_back("-");
  return arguments;
}

std::string codex_input(const CliRunRequest& request) {
  std::string input;
  if (has_visible_text(request.system)) input += request.system + "\n\n";
  input += std::string(kStayWithTheText) + "\n\n" + request.text;
  // With `replace`, invalid UTF-8 in the schema is written as U+FFFD; the default handler would
  // throw.
  if (request.schema)
    input += "\n\n" + std::string(kAnswerInSchema) + ":\n" + request.schema->dump(-1, ' ', false, Json::error_handler_t::replace);
  return input;
}

// Later events overwrite earlier ones: usage of 10 and then 20 input tokens gives 20, not 30. An
// answer wins over a failure, even one that came after it. With neither, the error is made from
// the child's output as a whole.
std::expected<CliRunResult, std::string> read_codex_output(const CliChildOutput& output) {
  std::optional<std::string> answer;
  std::optional<std::string> failure;
  std::uint64_t inputTokens = 0;
  std::uint64_t outputTokens = 0;
  read_output_events(output.standardOutput, [&](const Json& event) {
    auto type = text_field(event, "type");
    if (type == "error" || type == "turn.failed") {
      failure = text_field(event, "message");
      // `contains` has to come first, because `[]` on a constant JSON object must not be given a
      // missing key.
      if (!failure && event.contains("error")) failure = text_field(event["error"], "message");
      if (!failure) failure = "the request failed";
    } else if (type == "item.completed" && event.contains("item") && text_field(event["item"], "type") == "agent_message") {
      answer = text_field(event["item"], "text");
    } else if (type == "turn.completed") {
      Json usage = event.contains("usage") ? event["usage"] : Json();
      inputTokens = count_field(usage, "input_tokens");
      outputTokens = count_field(usage, "output_tokens");
    }
    // Reads on to the end, since a later event can still replace the answer, the failure or the
    // counts.
    return true;
  });
  // The model is the fixed "codex" because the request's model is not passed on in the arguments.
  if (answer) return CliRunResult{*answer, nullptr, "codex", inputTokens, outputTokens, "end_turn"};
  if (failure) return std::unexpected(classify_cli_error(*failure, std::nullopt));
  return std::unexpected(stopped_answer(output));
}

std::expected<CliRunResult, std::string> run_codex(const std::filesystem::path& tempFolder,
                                                   const std::filesystem::path& program,
                                                   const CliRunRequest& request, std::chrono::seconds timeLimit) {
  // Only a clear "not logged in" stops here; Unknown goes on and leaves it to the run to report a
  // problem. This check is not given `timeLimit`, so its time comes on top.
  if (codex_login_state(tempFolder, program) == LoginState::NotLoggedIn)
    return std::unexpected(errorText(ErrorKind::CliLogin, "Codex is not logged in"));

  auto shared = prepare_work_folder(tempFolder);
  if (!shared) return std::unexpected(shared.error());
  std::filesystem::path folderPath = *shared / ("codex-" + db::newRecordId());
  // `mkdir` fails when the folder already exists, so a run never shares one; 0700 keeps it to the
  // current user.
  if (::mkdir(folderPath.c_str(), 0700) != 0)
    return std::unexpected(
        errorText(ErrorKind::Network, "cannot create work dir: " + std::generic_category().message(errno)));
  // Made only after `mkdir` succeeded, so each return from here on, errors included, removes the
  // folder.
  RemovedWhenDone folder(folderPath);

  std::vector<std::string> imageNames;
  for (const auto& image : request.images) {
    auto bytes = platform::decodeBase64(image.data);
    if (!bytes) return std::unexpected(errorText(ErrorKind::BadRequest, "an image is not valid base64"));
    // The size before the push is the image's index, so the first one becomes `img-0`.
    imageNames.push_back(codex_image_name(imageNames.size(), image.mediaType));
    auto written = writeImage(folder.path() / imageNames.back(), *bytes);
    if (!written) return std::unexpected(written.error());
  }

  // The image names hold no folder, so the program has to start in the one they were written to.
  auto output = run_cli_child(program, codex_arguments(imageNames), folder.path(), codex_input(request), timeLimit);
  if (!output) return std::unexpected(output.error());
  return read_codex_output(*output);
}

}  // namespace verdalin::ai_cli
