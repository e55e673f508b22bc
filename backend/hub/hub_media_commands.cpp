/*
 * Moves media files between a tree's folder and a hub, and answers from the local folder which
 * files are there and what they hash to. A transfer command first stores the bandwidth limit, then
 * builds a context from the app, runs the transfer body and writes the hub's reply as JSON text.
 * The bodies check the tree path, resolve the target and open the folders before handing open
 * descriptors to the hub client. Files are looked up by name inside an opened folder, not by a
 * full path.
 */
#include "hub_media_commands.hpp"

#include <fcntl.h>

#include <filesystem>

#include "backend/hub/hub_request_command.hpp"
#include "hub-client/bandwidth_limiter.hpp"
#include "hub-client/folder_entry.hpp"
#include "hub-client/media_checks.hpp"
#include "hub-client/media_download.hpp"
#include "hub-client/media_hash.hpp"
#include "hub-client/media_target.hpp"
#include "hub-client/media_upload.hpp"
#include "hub_accounts.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/user_path.hpp"

namespace verdalin::hub {

using platform::ErrorKind;
using platform::errorText;

namespace {

namespace fs = std::filesystem;
using hub_client::HubReply;

// One text for both steps of openTreeFolder, so the caller is not told whether making or opening
// the folder failed.
const std::string kFolderUnwritable = errorText(ErrorKind::File, "the media folder cannot be written");

/// The tree folder as given, once the user path check accepted it; a download writes
/// into it, so it takes the check for writes.
std::expected<fs::path, std::string> tree_media_dir(
    const std::string& treePath,
    std::expected<void, std::string> (*check)(std::string_view) = platform::checkUserPath) {
  if (auto allowed = check(treePath); !allowed) return std::unexpected(allowed.error());
  return fs::path(treePath);
}

/// A folder of the tree, created when missing and opened at its checked place.
std::expected<platform::FileDescriptor, std::string> openTreeFolder(const fs::path& tree, const char* name) {
  auto folder = tree / name;
  if (!platform::makeFolders(folder)) return std::unexpected(std::string(kFolderUnwritable));
  auto opened = platform::openUserFolderToWrite(folder);
  if (!opened) return std::unexpected(std::string(kFolderUnwritable));
  return opened;
}

// An error passes through unchanged. A 404 or 500 from the hub is a reply, not an error, and is
// written with its status.
std::expected<platform::JsonText, std::string> written(const std::expected<HubReply, std::string>& reply) {
  if (!reply) return std::unexpected(reply.error());
  return serialize_hub_reply(*reply);
}

}  // namespace

// The order decides what a refused call leaves on disk. The path check and the target come first,
// so a bad name or an unregistered hub ends the call before a folder is made. The hash is first
// handed on in the last step, when both folders already exist.
std::expected<HubReply, std::string> downloadMedia(const hub_client::HubContext& context,
                                                   const MediaTransfer& transfer) {
  auto tree = tree_media_dir(transfer.treePath, platform::checkUserWritePath);
  if (!tree) return std::unexpected(tree.error());
  auto target = hub_client::media_url(context, transfer.hubId, transfer.treeId, transfer.fileName);
  if (!target) return std::unexpected(target.error());
  auto media = openTreeFolder(*tree, "media");
  if (!media) return std::unexpected(media.error());
  auto parts = openTreeFolder(*tree, "media-part");
  if (!parts) return std::unexpected(parts.error());
  // The descriptors are only lent here: media and parts own them and close them once the download
  // has returned.
  return hub_client::download_media(*target, {media->get(), parts->get()}, transfer.fileName, transfer.hash,
                                    hub_client::mediaBandwidth());
}

// An upload reads the tree, so it takes the default path check and skips openTreeFolder, which
// would make a missing folder.
std::expected<HubReply, std::string> uploadMedia(const hub_client::HubContext& context, const MediaTransfer& transfer) {
  auto tree = tree_media_dir(transfer.treePath);
  if (!tree) return std::unexpected(tree.error());
  auto target = hub_client::media_url(context, transfer.hubId, transfer.treeId, transfer.fileName);
  if (!target) return std::unexpected(target.error());
  auto media = platform::openUserFolder(*tree / "media");
  if (!media) return std::unexpected(std::string(hub_client::kMediaUnreadable));
  // The name is opened inside the folder already held, and a link or a fifo there gives no valid
  // file. Both failures share one text.
  auto file = hub_client::openRegularIn(media->get(), transfer.fileName, O_RDONLY);
  if (!file.valid()) return std::unexpected(std::string(hub_client::kMediaUnreadable));
  return hub_client::upload_media(*target, file.get(), transfer.hash, hub_client::mediaBandwidth());
}

std::expected<platform::JsonText, std::string> hub_media_download(platform::App& app, const MediaTransfer& transfer,
                                                                  std::optional<std::uint64_t> limitKib) {
  // The limit holds for every running transfer, also when this one fails at once.
  hub_client::store_bandwidth_limit(limitKib);
  auto context = commandContext(app);
  if (!context) return std::unexpected(context.error());
  return written(downloadMedia(*context, transfer));
}

std::expected<platform::JsonText, std::string> hub_media_upload(platform::App& app, const MediaTransfer& transfer,
                                                                std::optional<std::uint64_t> limitKib) {
  // Uploads and downloads share this one limit, so an upload also changes the pace of downloads;
  // an empty value lifts it.
  hub_client::store_bandwidth_limit(limitKib);
  auto context = commandContext(app);
  if (!context) return std::unexpected(context.error());
  return written(uploadMedia(*context, transfer));
}

// A refused tree path is the one error of this command. The name is checked before it, so a bad
// name with a bad path still answers a null hash.
std::expected<platform::Json, std::string> hub_media_hash(const std::string& treePath, const std::string& fileName) {
  platform::Json none{{"hash", nullptr}};
  if (!hub_client::media_name_allowed(fileName)) return none;
  auto tree = tree_media_dir(treePath);
  if (!tree) return std::unexpected(tree.error());
  auto media = platform::openUserFolder(*tree / "media");
  if (!media) return none;
  auto file = hub_client::openRegularIn(media->get(), fileName, O_RDONLY);
  if (!file.valid()) return none;
  auto hash = hub_client::hash_media_file(file.get());
  if (!hash) return none;
  return platform::Json{{"hash", *hash}};
}

std::expected<std::vector<std::string>, std::string> hub_media_present(const std::string& treePath,
                                                                       const std::vector<std::string>& names) {
  auto tree = tree_media_dir(treePath);
  if (!tree) return std::unexpected(tree.error());
  std::vector<std::string> present;
  auto media = platform::openUserFolder(*tree / "media");
  // A media folder that cannot be opened means no file is present, which is an empty answer and
  // not an error.
  if (!media) return present;
  // The name check stands first in the condition, so a name such as "../x" is not looked up in the
  // folder at all.
  for (const auto& name : names)
    if (hub_client::media_name_allowed(name) && hub_client::isRegularIn(media->get(), name)) present.push_back(name);
  return present;
}

}  // namespace verdalin::hub
