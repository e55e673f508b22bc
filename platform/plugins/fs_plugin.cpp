/*
 * Carries out the page's file commands on Linux while holding each one to the granted scope.
 * `FsPlugin::handle` checks the path as given and passes it to `run` or `runTwoPaths`, which open
 * the place and test the scope again on what was really opened. The work then goes through that
 * descriptor, or through a name inside an opened folder, so a link swapped after the first check
 * cannot redirect it. Failures travel as text in `std::expected` and become an `ErrorText` in
 * `failure` or `done`.
 */
#include "fs_plugin.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <optional>

#include "fs_scope.hpp"
#include "platform/core/app.hpp"
#include "platform/core/atomic_file.hpp"
#include "platform/core/base64.hpp"
#include "platform/core/checked_open.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

ErrorText failure(const std::string& text) { return ErrorText{errorText(ErrorKind::File, text)}; }

std::string forbidden(const fs::path& path) { return "forbidden path: " + path.string(); }

/// The scope check, run again on the place an opened descriptor really reaches.
/// A rename or removal also carries along what a folder holds, so for those no
/// denied place may lie inside.
PlaceCheck scopeCheck(const PluginCall& call, const fs::path& given, bool movesContents) {
  // The lambda holds `call` by reference, so the check must not outlive the call. It judges the
  // real place but names the path as given in its message, so the page reads back what it asked
  // for.
  return [&call, given, movesContents](const fs::path& real) -> std::expected<void, std::string> {
    const auto& folders = call.app.folders();
    if (!fsScopeAllows(call.scope, folders, real)) return std::unexpected(forbidden(given));
    // `fsScopeAllows` looks only at the place itself. A folder can be allowed while a denied one
    // lies deeper inside, and renaming or removing it would take that one along.
    if (movesContents && fsScopeDeniesWithin(call.scope, folders, real)) return std::unexpected(forbidden(given));
    return {};
  };
}

CommandAnswer done(const std::expected<void, std::string>& result) {
  return result ? CommandAnswer(Json(nullptr)) : CommandAnswer(failure(result.error()));
}

// Takes the error number as an argument, so the caller decides which `errno` is reported, even
// after further system calls.
std::expected<void, std::string> failureOf(int error) {
  return std::unexpected(std::error_code(error, std::generic_category()).message());
}

/// What a path really reaches, opened without opening the file itself; nothing
/// when it does not exist or reaches beyond the scope.
std::optional<FileDescriptor> openPlace(const PluginCall& call, const fs::path& path, bool followLinks) {
  // `O_PATH` gives a handle for `fstat` without opening the content, so a FIFO does not block and
  // read permission on the file is not needed. `O_NOFOLLOW` concerns only the last component;
  // links earlier in the path are still followed.
  FileDescriptor place(::open(path.c_str(), O_PATH | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW)));
  if (!place.valid()) return std::nullopt;
  auto real = openedPath(place.get());
  if (!real || !scopeCheck(call, path, false)(*real)) return std::nullopt;
  return place;
}

Json statOf(const PluginCall& call, const fs::path& path, bool followLinks) {
  auto place = openPlace(call, path, followLinks);
  struct stat info {};
  // Missing, out of scope and unreadable status all give null here, which `run` reports as "no
  // such file".
  if (!place || ::fstat(place->get(), &info) != 0) return nullptr;
  Json out{
      {"isFile", S_ISREG(info.st_mode)}, {"isDirectory", S_ISDIR(info.st_mode)}, {"isSymlink", S_ISLNK(info.st_mode)}};
  // Only regular files report a size; folders and links give 0.
  out["size"] = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  // Milliseconds since the epoch: 12 s and 345,678,901 ns give 12,000 + 345 = 12,345. The seconds
  // are widened to 64 bits before the multiplication.
  out["mtime"] = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000;
  return out;
}

CommandAnswer readDirectory(const PluginCall& call, const fs::path& path) {
  auto folder = openFolderToRead(path, scopeCheck(call, path, false));
  if (!folder) return failure(folder.error());
  std::error_code error;
  Json entries = Json::array();
  // Iterates over the opened descriptor, not over `path`, so the listing comes from the folder
  // that passed the check. `is_directory` and `is_regular_file` follow links, so a link to a
  // folder is listed with both `isDirectory` and `isSymlink` true.
  for (const auto& entry : fs::directory_iterator(descriptorPath(folder->get()), error))
    entries.push_back({{"name", entry.path().filename().string()},
                       {"isDirectory", entry.is_directory()},
                       {"isFile", entry.is_regular_file()},
                       {"isSymlink", entry.is_symlink()}});
  if (error) return failure(error.message());
  return entries;
}

CommandAnswer readFile(const PluginCall& call, const fs::path& path) {
  auto file = openFileToRead(path, scopeCheck(call, path, false));
  if (!file) return failure(file.error());
  auto content = readAll(file->get());
  if (!content) return failure(content.error());
  // The text command answers with a JSON string, `read_file` with raw bytes.
  if (call.command == "read_text_file") return Json(std::move(*content));
  return Bytes(content->begin(), content->end());
}

CommandAnswer writeFile(const PluginCall& call, const fs::path& path) {
  const auto& data = call.args.value("data", Json());
  if (!data.is_string()) return failure("data must be text");
  std::string content = data.get<std::string>();
  // The two write commands differ only here: `write_file` carries Base64. Decoding comes before
  // the write, so bad input leaves an existing file as it was.
  if (call.command == "write_file") {
    auto bytes = decodeBase64(content);
    if (!bytes) return failure(bytes.error());
    content.assign(bytes->begin(), bytes->end());
  }
  return done(writeFileAtomically(path, content, scopeCheck(call, path, false)));
}

/// An existing folder is no failure, as before.
std::expected<void, std::string> makeFolder(const PluginCall& call, const fs::path& path, bool recursive) {
  if (recursive) return makeFoldersChecked(path, scopeCheck(call, path, false));
  // Only the parent folder is held open; the new name is created relative to it, so a change to
  // the path in between does not move the new folder elsewhere.
  auto place = openCheckedName(path, scopeCheck(call, path, false));
  if (!place) return std::unexpected(place.error());
  if (::mkdirat(place->folder.get(), place->name.c_str(), 0777) == 0) return {};
  // Saved at once, because the `fstatat` below may overwrite `errno`.
  int failed = errno;
  struct stat info {};
  // Flag 0 follows links, so a link to a folder counts as an existing folder. A plain file with
  // that name still fails with the `EEXIST` message.
  if (failed == EEXIST && ::fstatat(place->folder.get(), place->name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode))
    return {};
  return failureOf(failed);
}

/// A missing path is no failure, as before.
std::expected<void, std::string> removePath(const PluginCall& call, const fs::path& path, bool recursive) {
  auto place = openCheckedName(path, scopeCheck(call, path, true));
  if (!place) return std::unexpected(place.error());
  int folder = place->folder.get();
  if (recursive) {
    std::error_code error;
    // `remove_all` treats a missing path as nothing to do and sets no error. It removes links
    // themselves and does not descend into what they point at.
    fs::remove_all(descriptorPath(folder) / place->name, error);
    if (error) return std::unexpected(error.message());
    return {};
  }
  struct stat info {};
  // The link itself is examined, not its target, so a link to a folder is removed with a plain
  // unlink.
  if (::fstatat(folder, place->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return failureOf(errno);
  }
  // `AT_REMOVEDIR` works only on an empty folder, so without `recursive` a filled one is kept and
  // the call fails.
  if (::unlinkat(folder, place->name.c_str(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0) return failureOf(errno);
  return {};
}

CommandAnswer run(const PluginCall& call, const fs::path& path) {
  const auto& command = call.command;
  if (command == "exists") return Json(openPlace(call, path, true).has_value());
  if (command == "stat" || command == "lstat") {
    auto stat = statOf(call, path, command == "stat");
    if (stat.is_null()) return failure("no such file " + path.string());
    return stat;
  }
  if (command == "read_dir") return readDirectory(call, path);
  if (command == "read_file" || command == "read_text_file") return readFile(call, path);
  if (command == "write_file" || command == "write_text_file") return writeFile(call, path);
  if (command == "mkdir" || command == "remove") {
    const auto& recursive = call.args.value("recursive", Json(false));
    if (!recursive.is_boolean()) return failure("recursive must be true or false");
    if (command == "mkdir") return done(makeFolder(call, path, recursive.get<bool>()));
    return done(removePath(call, path, recursive.get<bool>()));
  }
  return unknownPluginCommand("fs", command);
}

/// Commands with a second path: rename and copy_file take `from` and `to`.
CommandAnswer runTwoPaths(const PluginCall& call, const fs::path& from, const fs::path& to) {
  if (call.command == "copy_file") {
    // The source comes first, so a source that is refused ends the call before the target is
    // opened.
    auto source = openFileToRead(from, scopeCheck(call, from, false));
    if (!source) return failure(source.error());
    auto target = openFileToWrite(to, scopeCheck(call, to, false));
    if (!target) return failure(target.error());
    return done(copyAll(source->get(), target->get()));
  }
  auto source = openCheckedName(from, scopeCheck(call, from, true));
  if (!source) return failure(source.error());
  // The target gets the stricter check too, since a rename may replace what already stands there.
  auto target = openCheckedName(to, scopeCheck(call, to, true));
  if (!target) return failure(target.error());
  if (::renameat(source->folder.get(), source->name.c_str(), target->folder.get(), target->name.c_str()) != 0)
    return done(failureOf(errno));
  return Json(nullptr);
}

std::optional<fs::path> pathArgument(const Json& args, const char* key) {
  const auto& value = args.value(key, Json());
  if (!value.is_string()) return std::nullopt;
  return fs::path(value.get<std::string>());
}

}  // namespace

void FsPlugin::handle(const PluginCall& call, Responder respond) {
  const auto& folders = call.app.folders();
  // This check resolves the path at this moment only. It turns away plain violations early, and
  // the later check on the opened place covers changes made since.
  auto inScope = [&](const fs::path& path) { return fsScopeAllows(call.scope, folders, path); };
  if (call.command == "rename" || call.command == "copy_file") {
    auto from = pathArgument(call.args, "from");
    auto to = pathArgument(call.args, "to");
    if (!from || !to) return respond(failure("from and to must be paths"));
    if (!inScope(*from) || !inScope(*to)) return respond(failure(forbidden(*from)));
    return respond(runTwoPaths(call, *from, *to));
  }
  auto path = pathArgument(call.args, "path");
  if (!path) return respond(failure("path must be text"));
  if (!inScope(*path)) return respond(failure(forbidden(*path)));
  respond(run(call, *path));
}

}  // namespace verdalin::platform
