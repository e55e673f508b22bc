#pragma once
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "hub-client/hub_context.hpp"
#include "hub-client/hub_request.hpp"
#include "platform/core/command_answer.hpp"
#include "platform/core/json.hpp"

namespace verdalin::platform {
class App;
}

namespace verdalin::hub {

/// What the media sync names for one transfer.
struct MediaTransfer {
  std::string hubId;
  std::string treeId;
  std::string treePath;
  std::string fileName;
  std::string hash;
};

/// The bodies of the transfer commands, for a context the caller built.
std::expected<hub_client::HubReply, std::string> downloadMedia(const hub_client::HubContext& context,
                                                               const MediaTransfer& transfer);
std::expected<hub_client::HubReply, std::string> uploadMedia(const hub_client::HubContext& context,
                                                             const MediaTransfer& transfer);

std::expected<platform::JsonText, std::string> hub_media_download(platform::App& app, const MediaTransfer& transfer,
                                                                  std::optional<std::uint64_t> limitKib);
std::expected<platform::JsonText, std::string> hub_media_upload(platform::App& app, const MediaTransfer& transfer,
                                                                std::optional<std::uint64_t> limitKib);

/// {"hash": the SHA-256 of the tree's media file} or {"hash": null} when the name is not
/// a media name or the file cannot be read.
std::expected<platform::Json, std::string> hub_media_hash(const std::string& treePath, const std::string& fileName);

/// The names, in order and with repeats, that are media names of regular files in the
/// tree's media folder.
std::expected<std::vector<std::string>, std::string> hub_media_present(const std::string& treePath,
                                                                       const std::vector<std::string>& names);

}  // namespace verdalin::hub
