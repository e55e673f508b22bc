#include "file_streams.hpp"

#include <filesystem>
#include <optional>
#include <utility>

#include "backend/db/record_id.hpp"
#include "platform/core/atomic_file.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/user_path.hpp"

namespace verdalin::files {

using Clock = std::chrono::steady_clock;

struct FileStream {
  std::string window;
  /// Held while a part is written or the file put in place: parts of one stream run one at a time.
  std::mutex writing;
  /// Empty once the file is in place or given up.
  std::optional<platform::AtomicFileWriter> writer;
  /// Read and written under the streams' lock only.
  Clock::time_point lastUsed = Clock::now();
};

namespace {

namespace fs = std::filesystem;

std::string streamError(const std::string& message) { return "file stream: " + message; }

/// Streams whose page went away: dropped once idle, which takes their temporaries away.
void dropIdle(FileStreams& streams) {
  auto now = Clock::now();
  std::erase_if(streams.open, [&](const auto& entry) { return now - entry.second->lastUsed > kFileStreamIdle; });
}

/// The stream under `id`, for its own window only; another window is told the same
/// as for an id that does not exist.
std::expected<std::shared_ptr<FileStream>, std::string> findStream(FileStreams& streams, const std::string& id,
                                                                   const std::string& window) {
  std::lock_guard guard(streams.lock);
  dropIdle(streams);
  auto found = streams.open.find(id);
  if (found == streams.open.end() || found->second->window != window)
    return std::unexpected(streamError("unknown stream " + id));
  found->second->lastUsed = Clock::now();
  return found->second;
}

/// Takes the stream out of the open ones; its writer goes with the last holder.
void removeStream(FileStreams& streams, const std::string& id) {
  std::lock_guard guard(streams.lock);
  streams.open.erase(id);
}

}  // namespace

std::expected<std::string, std::string> open_file_stream(FileStreams& streams, const std::string& path,
                                                         const std::string& window) {
  if (auto allowed = platform::checkUserWritePath(path); !allowed) return std::unexpected(allowed.error());
  std::error_code error;
  if (fs::is_directory(path, error)) return std::unexpected(path + " is a folder");
  auto writer = platform::beginUserFile(path);
  if (!writer) return std::unexpected(writer.error());
  auto stream = std::make_shared<FileStream>();
  stream->window = window;
  stream->writer.emplace(std::move(*writer));
  auto id = db::newRecordId();
  std::lock_guard guard(streams.lock);
  dropIdle(streams);
  if (streams.open.size() >= kMaxFileStreams) return std::unexpected(streamError("too many streams are open"));
  streams.open.emplace(id, std::move(stream));
  return id;
}

std::expected<void, std::string> write_file_stream(FileStreams& streams, const std::string& id, std::uint64_t offset,
                                                   const platform::Bytes& bytes, const std::string& window) {
  auto stream = findStream(streams, id, window);
  if (!stream) return std::unexpected(stream.error());
  std::lock_guard writing((*stream)->writing);
  auto& writer = (*stream)->writer;
  if (!writer) return std::unexpected(streamError("unknown stream " + id));
  // A part lost or sent twice would leave a hole or a repeat in the file.
  if (offset != writer->size())
    return std::unexpected(streamError("a part at " + std::to_string(offset) + " where the file ends at " +
                                       std::to_string(writer->size())));
  auto written = writer->append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!written) {
    writer.reset();
    removeStream(streams, id);
    return std::unexpected(written.error());
  }
  return {};
}

std::expected<std::uint64_t, std::string> close_file_stream(FileStreams& streams, const std::string& id,
                                                            const std::string& window) {
  auto stream = findStream(streams, id, window);
  if (!stream) return std::unexpected(stream.error());
  removeStream(streams, id);
  std::lock_guard writing((*stream)->writing);
  auto& writer = (*stream)->writer;
  if (!writer) return std::unexpected(streamError("unknown stream " + id));
  std::uint64_t size = writer->size();
  auto committed = writer->commit();
  writer.reset();
  if (!committed) return std::unexpected(committed.error());
  return size;
}

std::expected<void, std::string> discard_file_stream(FileStreams& streams, const std::string& id,
                                                     const std::string& window) {
  auto stream = findStream(streams, id, window);
  if (!stream) return std::unexpected(stream.error());
  removeStream(streams, id);
  std::lock_guard writing((*stream)->writing);
  (*stream)->writer.reset();
  return {};
}

}  // namespace verdalin::files
