#include "tree_readers.hpp"

#include "connection_settings.hpp"
#include "side_readers.hpp"

namespace verdalin::db {

TreeReaders::Lent::~Lent() {
  if (pool_ != nullptr) pool_->giveBack(std::move(reader_));
}

std::optional<TreeReaders::Lent> TreeReaders::lend() {
  {
    std::lock_guard guard(lock_);
    if (paused_) return std::nullopt;
    if (!idle_.empty()) {
      Reader reader = std::move(idle_.back());
      idle_.pop_back();
      ++lent_;
      return Lent(*this, std::move(reader));
    }
    if (lent_ >= sideReaderCount()) return std::nullopt;
    // The place is taken before the file is opened, outside the lock.
    ++lent_;
  }
  auto reader = openReader();
  if (!reader) {
    std::lock_guard guard(lock_);
    --lent_;
    returned_.notify_all();
    return std::nullopt;
  }
  return Lent(*this, std::move(*reader));
}

void TreeReaders::giveBack(Reader reader) {
  std::lock_guard guard(lock_);
  if (!paused_) idle_.push_back(std::move(reader));
  --lent_;
  returned_.notify_all();
}

void TreeReaders::pause() {
  std::unique_lock guard(lock_);
  paused_ = true;
  returned_.wait(guard, [&] { return lent_ == 0; });
  idle_.clear();
}

void TreeReaders::resume() {
  std::lock_guard guard(lock_);
  paused_ = false;
}

/// Opens the file the tree's own connection has open. No descriptor of our own is
/// opened on it: closing one would drop the locks SQLite holds on the file.
std::optional<TreeReaders::Reader> TreeReaders::openReader() const {
  auto connection = openDatabase(file_, DatabaseAccess::ReadOnly);
  if (!connection) return std::nullopt;
  // The name leads to another file by now: it is not this tree's to read.
  struct stat info {};
  if (::stat(file_.c_str(), &info) != 0 || info.st_dev != identity_.device || info.st_ino != identity_.inode)
    return std::nullopt;
  if (!applyReadingSettings(connection->get())) return std::nullopt;
  auto authority = std::make_unique<SqlAuthority>();
  if (!sealOff(connection->get(), authority.get())) return std::nullopt;
  return Reader{std::move(*connection), std::move(authority)};
}

}  // namespace verdalin::db
