#pragma once
#include <string>
#include <vector>

#include "platform/core/command_arguments.hpp"

namespace verdalin::db {

/// One statement of a batch: its SQL and the values bound to it in order.
struct Statement {
  std::string sql;
  std::vector<platform::Json> params;
};

}  // namespace verdalin::db

/// A statement arrives as {"sql": text, "params": [...]} or as [sql, params?].
template <>
struct verdalin::platform::FromJson<verdalin::db::Statement> {
  static std::expected<verdalin::db::Statement, std::string> read(const Json& value);
};
