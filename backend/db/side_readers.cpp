#include "side_readers.hpp"

#include <algorithm>
#include <thread>

namespace verdalin::db {
namespace {

constexpr std::size_t kLeastReaders = 4;
constexpr std::size_t kMostReaders = 8;

void sideReaders(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_int64(context, static_cast<sqlite3_int64>(sideReaderCount()));
}

}  // namespace

std::size_t readersFor(std::size_t processors) { return std::clamp(processors, kLeastReaders, kMostReaders); }

std::size_t sideReaderCount() {
  // hardware_concurrency may answer 0 when it cannot tell; the clamp then gives the least.
  static const std::size_t count = readersFor(std::thread::hardware_concurrency());
  return count;
}

std::expected<void, std::string> addSideReaders(sqlite3* connection) {
  if (sqlite3_create_function_v2(connection, kSideReadersFunction, 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                 sideReaders, nullptr, nullptr, nullptr) != SQLITE_OK)
    return std::unexpected(lastError(connection));
  return {};
}

}  // namespace verdalin::db
