#pragma once
#include "platform/core/plugin.hpp"

namespace verdalin::platform {

/// File access for the page inside the granted scope: `exists`, `stat`, `read_dir`,
/// `read_file` (bytes), `read_text_file`, `write_file` (`data` in Base64),
/// `write_text_file`, `mkdir`, `remove`, `rename` and `copy_file`. Every path must
/// be absolute and inside the scope.
class FsPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "fs"; }
  void handle(const PluginCall& call, Responder respond) override;
};

}  // namespace verdalin::platform
