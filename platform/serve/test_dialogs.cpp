#include "test_dialogs.hpp"

namespace verdalin::platform {
namespace {

constexpr const char* kNothingQueued = "dialog: no test answer queued";

}  // namespace

bool TestDialogs::queue(const Json& answers) {
  if (!answers.is_array()) return false;
  std::lock_guard guard(lock_);
  answers_.insert(answers_.end(), answers.begin(), answers.end());
  return true;
}

std::optional<Json> TestDialogs::next() {
  std::lock_guard guard(lock_);
  if (answers_.empty()) return std::nullopt;
  auto answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

void TestDialogs::pickFiles(FileDialogAnswer answer) {
  auto queued = next();
  if (!queued) return answer(std::unexpected(kNothingQueued));
  std::vector<std::string> paths;
  if (queued->is_string()) paths.push_back(queued->get<std::string>());
  for (const auto& path : queued->is_array() ? *queued : Json::array())
    if (path.is_string()) paths.push_back(path.get<std::string>());
  answer(std::move(paths));
}

void TestDialogs::showMessage(MessageAnswer answer) {
  auto queued = next();
  if (!queued) return answer(std::unexpected(kNothingQueued));
  answer(queued->is_boolean() && queued->get<bool>());
}

}  // namespace verdalin::platform
