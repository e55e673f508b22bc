#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/command_arguments.hpp"
#include "platform/core/page_arguments.hpp"

namespace verdalin::db {

/// One statement of a batch: its SQL and the values bound to it in order. In the
/// compact form it runs once for each of its parameter rows instead.
struct Statement {
  std::string sql;
  std::vector<platform::Json> params;
  std::vector<std::vector<platform::Json>> rows{};
  bool compact = false;
  /// Compact rows as they lie in the call's arguments, which stay alive with them:
  /// a large import's rows are bound from there and never become JSON values.
  struct PageRows {
    std::shared_ptr<platform::PageArguments> arguments;
    simdjson::dom::array rows;
  };
  std::optional<PageRows> pageRows{};
};

}  // namespace verdalin::db

/// A statement arrives as {"sql": text, "params": [...]}, as [sql, params?], or in
/// the compact form {"sql": text, "rows": [[...], ...]}. Taken from the call's
/// arguments, the texts and values are moved out of them, not copied.
template <>
struct verdalin::platform::FromJson<verdalin::db::Statement> {
  static std::expected<verdalin::db::Statement, std::string> read(const Json& value);
  static std::expected<verdalin::db::Statement, std::string> take(Json&& value);
};

/// A batch's statements read from the call's arguments as the page sent them: the
/// compact form keeps its rows where they lie; any other statement, and any fault,
/// is read as JSON and reported as above.
template <>
struct verdalin::platform::FromPageArguments<std::vector<verdalin::db::Statement>> {
  static std::optional<std::expected<std::vector<verdalin::db::Statement>, std::string>> take(
      const std::shared_ptr<PageArguments>& arguments, std::string_view key);
};
