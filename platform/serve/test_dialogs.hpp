#pragma once
#include <deque>
#include <mutex>

#include "platform/core/app.hpp"

namespace verdalin::platform {

/// Dialog answers that tests queue in serve mode, taken in order: for a picker null
/// (cancelled), a path or a list of paths; for a message box true (OK) or false.
class TestDialogs {
 public:
  /// Appends the answers of a JSON list; false when `answers` is no list.
  bool queue(const Json& answers);
  void pickFiles(FileDialogAnswer answer);
  void showMessage(MessageAnswer answer);

 private:
  std::optional<Json> next();

  std::mutex lock_;
  std::deque<Json> answers_;
};

}  // namespace verdalin::platform
