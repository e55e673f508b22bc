#include "update_install.hpp"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "binary_swap.hpp"
#include "minisign_check.hpp"
#include "platform/core/atomic_file.hpp"
#include "platform/core/sha256.hpp"
#include "release_fetch.hpp"
#include "release_version.hpp"
#include "update_check.hpp"
#include "update_manifest.hpp"

namespace verdalin::updater {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPrefix = "Verdalin-";
constexpr std::string_view kSuffix = ".installer";
constexpr std::string_view kHashSuffix = ".sha256";

std::string savedName(std::string_view version) { return std::string(kPrefix) + std::string(version) + std::string(kSuffix); }

std::expected<std::string, std::string> readWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::unexpected("cannot read " + file.filename().string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ZipFree {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileFree {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

/// The program file inside a checked release archive.
std::expected<std::string, std::string> archivedBinary(const std::string& archive) {
  zip_error_t error;
  zip_error_init(&error);
  auto* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) return std::unexpected("the release archive cannot be read");
  std::unique_ptr<zip_t, ZipFree> opened(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!opened) {
    zip_source_free(source);
    zip_error_fini(&error);
    return std::unexpected("the release archive cannot be read");
  }
  zip_stat_t stat;
  if (zip_stat(opened.get(), kArchivedBinary, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    return std::unexpected("the release archive holds no program file");
  // A signed archive is trusted, but its size is read before the memory is taken.
  if (stat.size > 1024ull * 1024 * 1024) return std::unexpected("the program file in the release archive is too large");
  std::unique_ptr<zip_file_t, ZipFileFree> entry(zip_fopen(opened.get(), kArchivedBinary, 0));
  if (!entry) return std::unexpected("the release archive holds no program file");
  std::string content(stat.size, '\0');
  if (zip_fread(entry.get(), content.data(), content.size()) != static_cast<zip_int64_t>(content.size()))
    return std::unexpected("the program file in the release archive cannot be read");
  return content;
}

/// Downloads the archive into a ".part" file beside the saved versions, within the
/// limits and the announced size, sending progress; answers its bytes.
std::expected<std::string, std::string> download(const InstallPlace& place, const DownloadEntry& entry,
                                                 const std::string& version, const ProgressMessage& progress) {
  std::error_code failed;
  fs::create_directories(place.installers, failed);
  if (failed) return std::unexpected(failed.message());
  auto part = place.installers / ("download-" + version + ".part");
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  if (!out) return std::unexpected("the download cannot be written");
  std::uint64_t done = 0, lastSent = 0;
  auto sink = [&](std::string_view piece, std::optional<std::uint64_t> total) {
    done += piece.size();
    if (done - lastSent >= kProgressStep || (total && done == *total)) {
      progress(platform::Json{{"done", done}, {"total", total ? platform::Json(*total) : platform::Json(nullptr)}});
      lastSent = done;
    }
    return static_cast<bool>(out.write(piece.data(), static_cast<std::streamsize>(piece.size())));
  };
  auto fetched = fetch_release_file(entry.url, {downloadTimeLimit.get(), downloadStall.get(), entry.size + kDownloadMargin},
                                    sink, "update server");
  out.close();
  if (!fetched) {
    fs::remove(part, failed);
    return std::unexpected(fetched.error());
  }
  auto archive = readWhole(part);
  fs::remove(part, failed);
  if (!archive) return archive;
  if (archive->size() != entry.size)
    return std::unexpected("the download is " + std::to_string(archive->size()) + " bytes, the release announced " +
                           std::to_string(entry.size));
  return archive;
}

/// Keeps the running program file as the one previous version, with its hash to check it by.
std::expected<void, std::string> keepPrevious(const InstallPlace& place, std::string_view running) {
  auto content = readWhole(place.binary);
  if (!content) return std::unexpected(content.error());
  auto name = savedName(running);
  if (auto saved = platform::writeFileAtomically(place.installers / name, *content); !saved) return saved;
  if (auto hashed = platform::writeFileAtomically(place.installers / (name + std::string(kHashSuffix)),
                                                  platform::sha256Hex(*content));
      !hashed)
    return hashed;
  std::error_code ignored;
  for (const auto& other : fs::directory_iterator(place.installers, ignored)) {
    auto file = other.path().filename().string();
    bool saved = file.ends_with(kSuffix) || file.ends_with(std::string(kSuffix) + std::string(kHashSuffix));
    if (file.starts_with(kPrefix) && saved && !file.starts_with(name)) fs::remove(other.path(), ignored);
  }
  return {};
}

}  // namespace

std::expected<bool, std::string> perform_update(const InstallPlace& place, const std::string& channel,
                                                const std::string& publicKey, const ProgressMessage& progress) {
  auto body = fetch_manifest(channel);
  if (!body) return std::unexpected(body.error());
  auto release = evaluate_manifest(*body, running_version());
  if (!release) return std::unexpected(release.error());
  if (!*release) return false;
  auto entry = download_entry(*body);
  if (!entry) return std::unexpected(entry.error());
  if (auto replaceable = check_replaceable(place.binary); !replaceable)
    return std::unexpected(replaceable.error() + "; download version " + (*release)->version + " from " + entry->url);
  auto archive = download(place, *entry, (*release)->version, progress);
  if (!archive) return std::unexpected(archive.error());
  auto comment = verify_minisign(*archive, entry->signature, publicKey);
  if (!comment) return std::unexpected(comment.error());
  if (auto named = signed_version(comment->trustedComment); !named.empty()) {
    auto parsed = parse_announced_version(named);
    if (!parsed || canonical_version(*parsed) != (*release)->version)
      return std::unexpected("The update was signed for version " + named + " but the update endpoint announced version " +
                             (*release)->version +
                             ". The endpoint response may have been tampered with to force installing a different release.");
  }
  auto binary = archivedBinary(*archive);
  if (!binary) return std::unexpected(binary.error());
  if (auto kept = keepPrevious(place, running_version()); !kept) return std::unexpected(kept.error());
  if (auto replaced = replace_binary(place.binary, *binary); !replaced) return std::unexpected(replaced.error());
  return true;
}

std::optional<std::string> find_previous_installer(const fs::path& installers, std::string_view running) {
  auto current = parse_release_version(running);
  if (!current) return std::nullopt;
  std::error_code failed;
  fs::directory_iterator listing(installers, failed);
  if (failed) return std::nullopt;
  std::optional<platform::SemanticVersion> kept;
  for (const auto& entry : listing) {
    auto name = entry.path().filename().string();
    if (name.size() < kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) continue;
    auto version = parse_release_version(std::string_view(name).substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
    if (!version || compare_release_versions(*version, *current) >= 0) continue;
    if (!kept || compare_release_versions(*version, *kept) >= 0) kept = *version;
  }
  if (!kept) return std::nullopt;
  return canonical_version(*kept);
}

std::expected<void, std::string> restore_previous(const InstallPlace& place, std::string_view running) {
  auto version = find_previous_installer(place.installers, running);
  if (!version) return std::unexpected("no previous installer saved");
  if (auto replaceable = check_replaceable(place.binary); !replaceable) return replaceable;
  auto name = savedName(*version);
  auto content = readWhole(place.installers / name);
  auto hash = readWhole(place.installers / (name + std::string(kHashSuffix)));
  if (!content || !hash || platform::sha256Hex(*content) != *hash)
    return std::unexpected("the saved version " + *version + " has been changed or damaged and is not used");
  return replace_binary(place.binary, *content);
}

}  // namespace verdalin::updater
