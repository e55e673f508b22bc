#include "write_streams.hpp"

#include <optional>
#include <set>

#include "record_id.hpp"
#include "tree_registry.hpp"

namespace verdalin::db {

using Clock = std::chrono::steady_clock;

struct WriteStream {
  std::string tree;
  std::string window;
  /// The batch whose turn it is.
  std::uint64_t next = 0;
  /// Batches sent and not yet run: waiting for their turn or running.
  std::set<std::uint64_t> claimed;
  std::optional<std::string> failure;
  bool closed = false;
  Clock::time_point lastUsed = Clock::now();
};

namespace {

std::string streamError(const std::string& message) { return "write stream: " + message; }

std::string stopped(const std::string& failure) { return streamError("stopped after a failed batch: " + failure); }

/// Streams whose page went away hold no transaction, only their entry: dropped
/// once idle so they cannot use up the streams a new page needs.
void dropIdle(WriteStreams& streams) {
  auto now = Clock::now();
  std::erase_if(streams.open, [&](const auto& entry) {
    auto& stream = *entry.second;
    bool idle = stream.claimed.empty() && now - stream.lastUsed > kWriteStreamIdle;
    if (idle) stream.closed = true;
    return idle;
  });
}

/// The stream under `id`, for its own window only; another window is told the
/// same as for an id that does not exist.
std::expected<std::shared_ptr<WriteStream>, std::string> findStream(WriteStreams& streams, const std::string& id,
                                                                    const std::string& window) {
  dropIdle(streams);
  auto found = streams.open.find(id);
  if (found == streams.open.end() || found->second->window != window)
    return std::unexpected(streamError("unknown stream " + id));
  return found->second;
}

/// Waits until batch `seq` may run. Gives up only when the batch whose turn it is
/// has not arrived within the time limit; one that is running or waiting is
/// waited for however long it takes.
std::expected<void, std::string> awaitTurn(WriteStreams& streams, std::unique_lock<std::mutex>& guard,
                                           WriteStream& stream, std::uint64_t seq) {
  auto ready = [&] { return stream.next == seq || stream.failure || stream.closed; };
  while (!streams.turnChanged.wait_for(guard, kWriteTurnTimeout, ready)) {
    if (stream.claimed.contains(stream.next)) continue;
    stream.failure = "batch " + std::to_string(stream.next) + " never arrived";
    streams.turnChanged.notify_all();
  }
  if (stream.closed) return std::unexpected(streamError("the stream was closed"));
  if (stream.failure) return std::unexpected(stopped(*stream.failure));
  return {};
}

}  // namespace

std::expected<std::string, std::string> open_write_stream(WriteStreams& streams, Trees& trees, const std::string& tree,
                                                          const std::string& window) {
  auto known = withTree(trees, tree, [](TreeConnection&) -> std::expected<void, std::string> { return {}; });
  if (!known) return std::unexpected(known.error());
  std::lock_guard guard(streams.lock);
  dropIdle(streams);
  if (streams.open.size() >= kMaxWriteStreams) return std::unexpected(streamError("too many streams are open"));
  auto id = newRecordId();
  auto stream = std::make_shared<WriteStream>();
  stream->tree = tree;
  stream->window = window;
  streams.open.emplace(id, std::move(stream));
  return id;
}

std::expected<std::vector<BatchResult>, std::string> write_stream_batch(WriteStreams& streams, Trees& trees,
                                                                        const std::string& id, std::uint64_t seq,
                                                                        const std::vector<Statement>& statements,
                                                                        const std::string& window) {
  std::shared_ptr<WriteStream> stream;
  {
    std::unique_lock guard(streams.lock);
    auto found = findStream(streams, id, window);
    if (!found) return std::unexpected(found.error());
    stream = *found;
    auto& own = *stream;
    if (own.failure) return std::unexpected(stopped(*own.failure));
    if (seq < own.next || own.claimed.contains(seq))
      return std::unexpected(streamError("batch " + std::to_string(seq) + " was sent before"));
    if (seq >= own.next + kMaxBatchesAhead)
      return std::unexpected(streamError("batch " + std::to_string(seq) + " is too far ahead of batch " +
                                         std::to_string(own.next)));
    own.claimed.insert(seq);
    if (auto turn = awaitTurn(streams, guard, own, seq); !turn) {
      own.claimed.erase(seq);
      return std::unexpected(turn.error());
    }
  }
  // The stream's lock is not held here: later batches may arrive and wait meanwhile.
  auto result = execute_batch(trees, stream->tree, statements);
  {
    std::lock_guard guard(streams.lock);
    stream->claimed.erase(seq);
    stream->next = seq + 1;
    stream->lastUsed = Clock::now();
    if (!result) stream->failure = result.error();
  }
  streams.turnChanged.notify_all();
  return result;
}

std::expected<std::uint64_t, std::string> close_write_stream(WriteStreams& streams, const std::string& id,
                                                             const std::string& window) {
  std::expected<std::uint64_t, std::string> outcome;
  {
    std::lock_guard guard(streams.lock);
    auto found = findStream(streams, id, window);
    if (!found) return std::unexpected(found.error());
    auto& stream = **found;
    stream.closed = true;
    if (stream.failure) outcome = std::unexpected(stopped(*stream.failure));
    else outcome = stream.next;
    streams.open.erase(id);
  }
  streams.turnChanged.notify_all();
  return outcome;
}

}  // namespace verdalin::db
