#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "query.hpp"
#include "statement.hpp"
#include "trees.hpp"

namespace verdalin::db {

/// How many batches a stream may have under way beyond the one whose turn it is.
inline constexpr std::uint64_t kMaxBatchesAhead = 8;
/// How many streams may be open at once.
inline constexpr std::size_t kMaxWriteStreams = 8;
/// How long a batch waits for the batches before it before the stream is given up.
inline constexpr std::chrono::seconds kWriteTurnTimeout{120};
/// A stream unused this long counts as left behind by a page that went away.
inline constexpr std::chrono::seconds kWriteStreamIdle{300};

struct WriteStream;

/// Write streams: a page that keeps several batches of one tree under way at once
/// numbers them in a stream. Each batch runs as `execute_batch` runs it, in its own
/// transaction, and strictly in the order of its number, whatever order the calls
/// arrive in. After a batch fails, the stream runs nothing more. A stream belongs
/// to the window that opened it.
///
/// A stream may carry the bulk fill of a tree its back end created (see
/// `TreeConnection::beginBulkFill`) for as long as it is open: every write to the
/// tree meanwhile, in the stream or not, waits for no disk. The fill ends, and the
/// tree is written to disk, when the stream closes, when one of its batches fails,
/// when it is dropped as left behind, or when the tree is closed.
struct WriteStreams {
  std::mutex lock;
  std::condition_variable turnChanged;
  std::unordered_map<std::string, std::shared_ptr<WriteStream>> open;
};

/// Opens a stream of batches for an open tree; answers its id. With `bulkFill` the
/// stream fills the tree in bulk when it can, and like any stream when it cannot.
std::expected<std::string, std::string> open_write_stream(WriteStreams& streams, Trees& trees, const std::string& tree,
                                                          bool bulkFill, const std::string& window);

/// Runs batch number `seq` (from 0) of the stream once every earlier batch has run.
std::expected<std::vector<BatchResult>, std::string> write_stream_batch(WriteStreams& streams, Trees& trees,
                                                                        const std::string& stream, std::uint64_t seq,
                                                                        const std::vector<Statement>& statements,
                                                                        const std::string& window);

/// Closes the stream; batches still waiting for their turn are refused. Answers how
/// many batches ran, or the failure that stopped the stream or kept its fill from
/// reaching the disk.
std::expected<std::uint64_t, std::string> close_write_stream(WriteStreams& streams, Trees& trees,
                                                             const std::string& stream, const std::string& window);

}  // namespace verdalin::db
