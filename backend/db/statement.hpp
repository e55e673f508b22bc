#pragma once
#include <string>
#include <vector>

#include "platform/core/command_arguments.hpp"

namespace verdalin::db {

/// One statement of a batch: its SQL and the values bound to it in order. In the
/// compact form it runs once for each of its parameter rows instead.
struct Statement {
  std::string sql;
  std::vector<platform::Json> params;
  std::vector<std::vector<platform::Json>> rows{};
  bool compact = false;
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
