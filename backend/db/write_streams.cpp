#include "write_streams.hpp"

#include <optional>
#include <set>
#include <utility>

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
  /// Whether the stream holds its tree's bulk fill.
  bool bulkFill = false;
  Clock::time_point lastUsed = Clock::now();
};

namespace {

std::string streamError(const std::string& message) { return "write stream: " + message; }

std::string stopped(const std::string& failure) { return streamError("stopped after a failed batch: " + failure); }

/// Trees whose bulk fill is to end once the streams' lock is let go: the tree's
/// lock is never taken while holding it.
using EndingFills = std::vector<std::string>;

/// Ends the fill a stream held. A tree closed meanwhile ended it when it closed.
std::expected<void, std::string> endBulkFill(Trees& trees, const std::string& tree) {
  auto open = findTree(trees, tree);
  if (!open) return {};
  std::lock_guard guard(open->lock);
  if (!open->connection) return {};
  return open->connection->endBulkFill();
}

void endBulkFills(Trees& trees, const EndingFills& ending) {
  for (const auto& tree : ending) (void)endBulkFill(trees, tree);
}

/// Streams whose page went away hold no transaction, only their entry and perhaps
/// a fill: dropped once idle so they cannot use up the streams a new page needs.
void dropIdle(WriteStreams& streams, EndingFills& ending) {
  auto now = Clock::now();
  std::erase_if(streams.open, [&](const auto& entry) {
    auto& stream = *entry.second;
    bool idle = stream.claimed.empty() && now - stream.lastUsed > kWriteStreamIdle;
    if (idle) stream.closed = true;
    if (idle && stream.bulkFill) ending.push_back(stream.tree);
    return idle;
  });
}

/// The stream under `id`, for its own window only; another window is told the
/// same as for an id that does not exist.
std::expected<std::shared_ptr<WriteStream>, std::string> findStream(WriteStreams& streams, const std::string& id,
                                                                    const std::string& window, EndingFills& ending) {
  dropIdle(streams, ending);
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
                                                          bool bulkFill, const std::string& window) {
  auto known = withTree(trees, tree, [](TreeConnection&) -> std::expected<void, std::string> { return {}; });
  if (!known) return std::unexpected(known.error());
  EndingFills ending;
  auto stream = std::make_shared<WriteStream>();
  stream->tree = tree;
  stream->window = window;
  auto id = newRecordId();
  {
    std::lock_guard guard(streams.lock);
    dropIdle(streams, ending);
    if (streams.open.size() < kMaxWriteStreams) streams.open.emplace(id, stream);
    else id.clear();
  }
  endBulkFills(trees, ending);
  if (id.empty()) return std::unexpected(streamError("too many streams are open"));
  if (!bulkFill) return id;
  // Begun once the stream exists, so that an idle drop or a close is sure to end it.
  auto began = withTree(trees, tree, [](TreeConnection& connection) { return connection.beginBulkFill(); });
  std::lock_guard guard(streams.lock);
  stream->bulkFill = began.value_or(false);
  return id;
}

std::expected<std::vector<BatchResult>, std::string> write_stream_batch(WriteStreams& streams, Trees& trees,
                                                                        const std::string& id, std::uint64_t seq,
                                                                        const std::vector<Statement>& statements,
                                                                        const std::string& window) {
  std::shared_ptr<WriteStream> stream;
  EndingFills ending;
  auto waited = [&]() -> std::expected<void, std::string> {
    std::unique_lock guard(streams.lock);
    auto found = findStream(streams, id, window, ending);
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
    return {};
  }();
  endBulkFills(trees, ending);
  if (!waited) return std::unexpected(waited.error());
  // The stream's lock is not held here: later batches may arrive and wait meanwhile.
  auto result = execute_batch(trees, stream->tree, statements);
  bool endFill = false;
  {
    std::lock_guard guard(streams.lock);
    stream->claimed.erase(seq);
    stream->next = seq + 1;
    stream->lastUsed = Clock::now();
    if (!result) stream->failure = result.error();
    // Nothing more runs in a failed stream: its fill ends at once, not when the page gets round to closing it.
    endFill = !result && std::exchange(stream->bulkFill, false);
  }
  streams.turnChanged.notify_all();
  if (endFill) (void)endBulkFill(trees, stream->tree);
  return result;
}

std::expected<std::uint64_t, std::string> close_write_stream(WriteStreams& streams, Trees& trees, const std::string& id,
                                                             const std::string& window) {
  std::expected<std::uint64_t, std::string> outcome;
  EndingFills ending;
  std::optional<std::string> fillOf;
  {
    std::lock_guard guard(streams.lock);
    auto found = findStream(streams, id, window, ending);
    if (found) {
      auto& stream = **found;
      stream.closed = true;
      if (stream.failure) outcome = std::unexpected(stopped(*stream.failure));
      else outcome = stream.next;
      if (stream.bulkFill) fillOf = stream.tree;
      streams.open.erase(id);
    } else {
      outcome = std::unexpected(found.error());
    }
  }
  streams.turnChanged.notify_all();
  endBulkFills(trees, ending);
  if (!fillOf) return outcome;
  auto ended = endBulkFill(trees, *fillOf);
  if (outcome && !ended) return std::unexpected(streamError("the filled tree was not written to disk: " + ended.error()));
  return outcome;
}

}  // namespace verdalin::db
