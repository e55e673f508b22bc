#include "fs_plugin.hpp"

#include <fstream>
#include <iterator>

#include "fs_scope.hpp"
#include "platform/core/app.hpp"
#include "platform/core/atomic_file.hpp"
#include "platform/core/base64.hpp"

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

ErrorText failure(const std::string& text) { return ErrorText{"file: " + text}; }

std::optional<std::string> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Json statOf(const fs::path& path, bool followLinks) {
  std::error_code error;
  auto status = followLinks ? fs::status(path, error) : fs::symlink_status(path, error);
  if (error || !fs::exists(status)) return nullptr;
  Json out{{"isFile", fs::is_regular_file(status)},
           {"isDirectory", fs::is_directory(status)},
           {"isSymlink", fs::is_symlink(status)}};
  out["size"] = fs::is_regular_file(status) ? fs::file_size(path, error) : 0;
  auto modified = fs::last_write_time(path, error);
  if (!error) {
    auto since = std::chrono::file_clock::to_sys(modified).time_since_epoch();
    out["mtime"] = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  }
  return out;
}

CommandAnswer run(const PluginCall& call, const fs::path& path) {
  std::error_code error;
  const auto& command = call.command;
  if (command == "exists") return Json(fs::exists(path, error));
  if (command == "stat" || command == "lstat") {
    auto stat = statOf(path, command == "stat");
    if (stat.is_null()) return failure("no such file " + path.string());
    return stat;
  }
  if (command == "read_dir") {
    Json entries = Json::array();
    for (const auto& entry : fs::directory_iterator(path, error))
      entries.push_back({{"name", entry.path().filename().string()},
                         {"isDirectory", entry.is_directory()},
                         {"isFile", entry.is_regular_file()},
                         {"isSymlink", entry.is_symlink()}});
    if (error) return failure(error.message());
    return entries;
  }
  if (command == "read_file" || command == "read_text_file") {
    auto content = readWhole(path);
    if (!content) return failure("cannot read " + path.string());
    if (command == "read_text_file") return Json(*content);
    return Bytes(content->begin(), content->end());
  }
  if (command == "write_file" || command == "write_text_file") {
    const auto& data = call.args.value("data", Json());
    if (!data.is_string()) return failure("data must be text");
    std::string content = data.get<std::string>();
    if (command == "write_file") {
      auto bytes = decodeBase64(content);
      if (!bytes) return failure(bytes.error());
      content.assign(bytes->begin(), bytes->end());
    }
    if (auto written = writeFileAtomically(path, content); !written) return failure(written.error());
    return Json(nullptr);
  }
  if (command == "mkdir" || command == "remove") {
    const auto& recursive = call.args.value("recursive", Json(false));
    if (!recursive.is_boolean()) return failure("recursive must be true or false");
  }
  if (command == "mkdir") {
    if (call.args.value("recursive", false)) fs::create_directories(path, error);
    else fs::create_directory(path, error);
    return error ? CommandAnswer(failure(error.message())) : CommandAnswer(Json(nullptr));
  }
  if (command == "remove") {
    if (call.args.value("recursive", false)) fs::remove_all(path, error);
    else fs::remove(path, error);
    return error ? CommandAnswer(failure(error.message())) : CommandAnswer(Json(nullptr));
  }
  return unknownPluginCommand("fs", command);
}

/// Commands with a second path: rename and copy_file take `from` and `to`.
CommandAnswer runTwoPaths(const PluginCall& call, const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (call.command == "rename") fs::rename(from, to, error);
  else fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  return error ? CommandAnswer(failure(error.message())) : CommandAnswer(Json(nullptr));
}

std::optional<fs::path> pathArgument(const Json& args, const char* key) {
  const auto& value = args.value(key, Json());
  if (!value.is_string()) return std::nullopt;
  return fs::path(value.get<std::string>());
}

}  // namespace

void FsPlugin::handle(const PluginCall& call, Responder respond) {
  const auto& folders = call.app.folders();
  auto inScope = [&](const fs::path& path) { return fsScopeAllows(call.scope, folders, path); };
  if (call.command == "rename" || call.command == "copy_file") {
    auto from = pathArgument(call.args, "from");
    auto to = pathArgument(call.args, "to");
    if (!from || !to) return respond(failure("from and to must be paths"));
    if (!inScope(*from) || !inScope(*to)) return respond(failure("forbidden path: " + from->string()));
    return respond(runTwoPaths(call, *from, *to));
  }
  auto path = pathArgument(call.args, "path");
  if (!path) return respond(failure("path must be text"));
  if (!inScope(*path)) return respond(failure("forbidden path: " + path->string()));
  respond(run(call, *path));
}

}  // namespace verdalin::platform
