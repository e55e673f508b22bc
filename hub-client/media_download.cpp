/*
 * Downloads a media file into a part file and renames it into the media folder once its SHA-256
 * matches. download_media sweeps old parts, hashes what an earlier call kept and asks the hub for
 * the bytes after it. DownloadReader decides at the answer's head what becomes of the body. It
 * shares the KeptPart with download_media by reference, so offset and running hash must describe
 * the part file before the request goes out. Its outcome then selects whether the part is removed,
 * kept for a resume, fetched again or moved into place.
 */
#include "media_download.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "download_guard.hpp"
#include "folder_entry.hpp"
#include "media_checks.hpp"
#include "media_client.hpp"
#include "media_hash.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/file_descriptor.hpp"
#include "platform/core/log.hpp"

namespace verdalin::hub_client {

using platform::ErrorKind;
using platform::errorText;

namespace {

using platform::FileDescriptor;

const std::string kFolderUnwritable = errorText(ErrorKind::File, "the media folder cannot be written");
const std::string kTooLarge = errorText(ErrorKind::TooLarge, "the file is too large");
const std::string kRedirect = errorText(ErrorKind::Redirect, "the hub answered with a redirect, which is not followed");
constexpr std::time_t kLeftoverAgeSeconds = 604800;
constexpr std::size_t kReadPiece = 64 * 1024;

void removeInFolder(int folder, const std::string& name) { (void)::unlinkat(folder, name.c_str(), 0); }

bool isPartOfSameFile(std::string_view entry, std::string_view fileName) {
  constexpr std::string_view suffix = ".part";
  // The exact length comes first because it also keeps the index on the next line in range. For
  // "a.jpg" a part name has 5 + 1 + 64 + 5 = 75 characters.
  if (entry.size() != fileName.size() + 1 + 64 + suffix.size()) return false;
  if (!entry.starts_with(fileName) || entry[fileName.size()] != '.' || !entry.ends_with(suffix)) return false;
  return is_media_hash(entry.substr(fileName.size() + 1, 64));
}

/// Removes the part files of the same media file with another hash, and leftovers no
/// longer touched for 7 days. Folders are never removed; failures are left alone.
void sweepPartFolder(int parts, const std::string& ownPart, std::string_view fileName) {
  // closedir closes the descriptor it works on, so the listing gets a duplicate and the caller's
  // parts stays open. A duplicate shares its read position with the original, hence the rewind
  // before reading.
  int listed = ::dup(parts);
  if (listed < 0) return;
  DIR* folder = ::fdopendir(listed);
  if (!folder) {
    ::close(listed);
    return;
  }
  ::rewinddir(folder);
  auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // Names are collected first and removed after the listing is closed, so the folder does not
  // change while readdir walks it.
  std::vector<std::string> doomed;
  while (auto* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || name == ownPart) continue;
    struct stat info {};
    // An entry that cannot be examined does not count as stale; it can still be removed when its
    // name matches.
    bool stale =
        ::fstatat(parts, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_mtime < now - kLeftoverAgeSeconds;
    if (stale || isPartOfSameFile(name, fileName)) doomed.push_back(name);
  }
  ::closedir(folder);
  for (const auto& name : doomed) removeInFolder(parts, name);
}

/// What the kept part file holds: its length and the running hash over it.
struct KeptPart {
  std::uint64_t offset = 0;
  Sha256 hash;
};

// Reads the whole part file, because a resumed download needs the hash state over the bytes
// already there, not just their number. A part that cannot be opened gives offset 0, which means a
// download from the start.
KeptPart readKeptPart(int parts, const std::string& partName) {
  KeptPart kept;
  auto file = openRegularIn(parts, partName, O_RDONLY);
  if (!file.valid()) return kept;
  std::vector<char> buffer(kReadPiece);
  for (;;) {
    auto got = ::read(file.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    // A fresh KeptPart drops the bytes hashed so far, so a half-read part is not taken for a
    // shorter one.
    if (got < 0) return KeptPart{};
    if (got == 0) return kept;
    kept.hash.add(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    kept.offset += static_cast<std::uint64_t>(got);
  }
}

// Renames the finished part over the media file, so a reader of that name finds the old file or
// the new one and no half-written state. When the move fails the part is removed as well, and the
// next call downloads again.
std::expected<HubReply, std::string> moveIntoPlace(const DownloadFolders& folders, const std::string& partName,
                                                   const std::string& fileName) {
  // A link, FIFO or folder at the name stays as it is: only a file is replaced.
  struct stat info {};
  bool occupied = ::fstatat(folders.media, fileName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  int error = 0;
  if (occupied && !S_ISREG(info.st_mode))
    error = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
  else if (::renameat(folders.parts, partName.c_str(), folders.media, fileName.c_str()) != 0)
    error = errno;
  if (error == 0) return HubReply{200, ""};
  removeInFolder(folders.parts, partName);
  platform::logWarn(kMediaLogTarget, std::string("media download: cannot move into place: ") + std::strerror(error));
  return std::unexpected(errorText(ErrorKind::File, "the media file cannot be stored"));
}

/// Follows one answer: decides at its head what becomes of it, then writes the body
/// into the part file or keeps its start as the short answer.
class DownloadReader final : public AnswerReader {
 public:
  enum class Outcome { Pending, Redirect, Restart, ShortAnswer, File, TooLarge, Unwritable };

  DownloadReader(int parts, const std::string& partName, KeptPart& kept, BandwidthLimiter& limiter)
      : parts_(parts), partName_(partName), kept_(kept), limiter_(limiter) {}

  bool onHead(const AnswerHead& head) override {
    status_ = head.status;
    auto offset = kept_.offset;
    if (head.status >= 300 && head.status <= 399) return stop(Outcome::Redirect);
    // Only a 206 that starts at the kept offset may be appended; other bytes would leave a gap or
    // an overlap in the part file.
    bool fits = head.status == 206 && content_range_starts_at(head.contentRange, offset);
    // This test must come before the short answer below: with a kept part, 416 or a wrong range
    // speaks against the part and not against the file. Without one, the same statuses go to the
    // caller as the hub's answer.
    if (offset > 0 && (head.status == 416 || (head.status == 206 && !fits))) return stop(Outcome::Restart);
    if (head.status < 200 || head.status > 299 || (head.status == 206 && !fits)) {
      outcome_ = Outcome::ShortAnswer;
      return true;
    }
    if (!fits) kept_ = KeptPart{};  // a hub that ignored the range sends the whole file
    total_ = kept_.offset;
    // Compares with the room left, so that adding a huge announced length cannot overflow. With
    // 1,000,000,000 bytes kept, 73,741,824 more may come. The min keeps the subtraction at 0 when
    // the part is already over the limit.
    if (head.contentLength && *head.contentLength > kLargestMediaFile - std::min(kLargestMediaFile, total_))
      return stop(Outcome::TooLarge);
    // A resume appends to the kept bytes. A fresh start may find an older part under the same
    // name, for example after the hub ignored the range, so the file is cut to 0 bytes before the
    // first write.
    file_ = total_ > 0 ? openRegularIn(parts_, partName_, O_WRONLY | O_APPEND)
                       : openRegularIn(parts_, partName_, O_WRONLY | O_CREAT);
    if (!file_.valid() || (total_ == 0 && ::ftruncate(file_.get(), 0) != 0)) return stop(Outcome::Unwritable);
    outcome_ = Outcome::File;
    return true;
  }

  bool onChunk(std::string_view chunk) override {
    if (outcome_ == Outcome::ShortAnswer) return short_.onChunk(chunk);
    total_ += chunk.size();
    // Counted again per chunk, since the head may announce no length. The total includes the kept
    // bytes, and a chunk that passes the limit is not written.
    if (total_ > kLargestMediaFile) return stop(Outcome::TooLarge);
    kept_.hash.add(chunk);
    if (!writeAll(chunk)) return stop(Outcome::Unwritable);
    limiter_.pace_chunk(chunk.size());
    return true;
  }

  /// Flushes and closes the part file; false when a write did not reach it.
  bool closeFile() {
    if (!file_.valid()) return true;
    bool flushed = ::fdatasync(file_.get()) == 0;
    file_ = FileDescriptor();
    return flushed;
  }

  Outcome outcome() const { return outcome_; }
  long status() const { return status_; }
  const ShortAnswer& shortAnswer() const { return short_; }

 private:
  bool stop(Outcome outcome) {
    outcome_ = outcome;
    return false;
  }
  // write may take fewer bytes than offered, so the loop goes on with the remainder until nothing
  // is left.
  bool writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
      auto put = ::write(file_.get(), bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
  }

  int parts_;
  // This reference and the next two point to objects of the caller, which must outlive the reader.
  // Through kept_ the caller sees the hash grow.
  const std::string& partName_;
  KeptPart& kept_;
  BandwidthLimiter& limiter_;
  Outcome outcome_ = Outcome::Pending;
  long status_ = 0;
  std::uint64_t total_ = 0;
  FileDescriptor file_;
  ShortAnswer short_;
};

}  // namespace

std::expected<HubReply, std::string> download_media(const MediaTarget& target, const DownloadFolders& folders,
                                                    const std::string& fileName, const std::string& hash,
                                                    BandwidthLimiter& limiter) {
  if (!media_name_allowed(fileName)) return std::unexpected(std::string(kMediaNameRefused));
  if (!is_media_hash(hash)) return std::unexpected(errorText(ErrorKind::Hash, "the media record has no valid hash"));
  auto partName = part_file_name(fileName, hash);
  // Constructed before the sweep and destroyed on return, so its lifetime spans the sweep, the
  // transfer and the move.
  DownloadGuard guard(folders.parts, fileName);
  sweepPartFolder(folders.parts, partName, fileName);
  MediaClient client(target);

  // One restart at most: it asks no range, and only an answer to a range restarts.
  for (bool restarted = false;; restarted = true) {
    auto kept = restarted ? KeptPart{} : readKeptPart(folders.parts, partName);
    // A part that is already complete is moved without a request; asking for a range past its end
    // would bring no bytes.
    if (kept.offset > 0 && same_media_hash(kept.hash.hexDigest(), hash))
      return moveIntoPlace(folders, partName, fileName);
    std::vector<std::string> headers;
    if (auto added = with_bearer(headers, target.token); !added) return std::unexpected(added.error());
    // With 1000 bytes kept (positions 0 to 999) this asks for "bytes=1000-", the first missing
    // byte onward.
    if (kept.offset > 0) headers.push_back("Range: bytes=" + std::to_string(kept.offset) + "-");

    DownloadReader reader(folders.parts, partName, kept, limiter);
    auto exchange = client.get(target.url.text(), headers, reader);
    auto removePart = [&] { removeInFolder(folders.parts, partName); };
    auto removedWith = [&](std::string_view text) -> std::expected<HubReply, std::string> {
      removePart();
      return std::unexpected(std::string(text));
    };
    auto shortReply = [&] {
      return HubReply{static_cast<std::uint16_t>(reader.status()), reader.shortAnswer().text(target.token)};
    };
    // The outcome is looked at before exchange.failure, so a transfer the reader stopped itself is
    // reported with the reader's reason.
    switch (reader.outcome()) {
      case DownloadReader::Outcome::Pending:  // no head came
        return std::unexpected(media_failure_text(exchange.failure.value_or(net::TransferFailure{}), target.token));
      case DownloadReader::Outcome::Redirect:
        return std::unexpected(std::string(kRedirect));
      case DownloadReader::Outcome::Restart:
        removePart();
        continue;
      case DownloadReader::Outcome::ShortAnswer:
        // On 404 the hub does not have the file, so the part is given up. Other statuses, such as
        // 503, leave it for a later resume.
        if (reader.status() == 404) removePart();
        return shortReply();
      case DownloadReader::Outcome::TooLarge:
        reader.closeFile();
        return removedWith(kTooLarge);
      case DownloadReader::Outcome::Unwritable:
        reader.closeFile();
        return removedWith(kFolderUnwritable);
      case DownloadReader::Outcome::File:
        break;
    }
    // Three checks in a fixed order: bytes that may not have reached the disk must not be resumed
    // from, so a failed flush removes the part first. A broken transfer comes before the hash
    // check, which an incomplete file would fail and so lose its part.
    bool flushed = reader.closeFile();
    if (!flushed) return removedWith(kFolderUnwritable);
    // A broken transfer keeps its part file for the next call to resume.
    if (exchange.failure) return std::unexpected(media_failure_text(*exchange.failure, target.token));
    if (!same_media_hash(kept.hash.hexDigest(), hash))
      return removedWith(errorText(ErrorKind::Hash, "the downloaded file does not match its hash"));
    return moveIntoPlace(folders, partName, fileName);
  }
}

}  // namespace verdalin::hub_client
