#include "statement.hpp"

#include <gtest/gtest.h>

namespace verdalin::db {
namespace {

using platform::FromJson;
using platform::Json;

struct StatementCase {
  const char* json;
  const char* sql;
  std::size_t params;
};

class StatementShapeTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(StatementShapeTest, IsReadFromEitherForm) {
  auto statement = FromJson<Statement>::read(Json::parse(GetParam().json));
  ASSERT_TRUE(statement) << statement.error();
  EXPECT_EQ(statement->sql, GetParam().sql);
  EXPECT_EQ(statement->params.size(), GetParam().params);
}

INSTANTIATE_TEST_SUITE_P(Accepted, StatementShapeTest,
                         ::testing::Values(StatementCase{R"({"sql":"SELECT 1"})", "SELECT 1", 0},
                                           StatementCase{R"({"sql":"SELECT ?","params":[1],"label":"x"})", "SELECT ?", 1},
                                           StatementCase{R"(["SELECT 1"])", "SELECT 1", 0},
                                           StatementCase{R"(["SELECT ?, ?",[1,"a"]])", "SELECT ?, ?", 2}));

class MalformedStatementTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedStatementTest, IsRefused) { EXPECT_FALSE(FromJson<Statement>::read(Json::parse(GetParam()))); }

INSTANTIATE_TEST_SUITE_P(Refused, MalformedStatementTest,
                         ::testing::Values(R"({"params":[]})", R"({"sql":1})", R"({"sql":"SELECT 1","params":null})",
                                           R"({"sql":"SELECT 1","params":{}})", R"([])", R"(["SELECT 1",[],"x"])",
                                           R"([1])", R"("SELECT 1")", R"(null)"));

TEST(StatementArgumentTest, AMalformedStatementFailsTheCallWithTheArgumentText) {
  platform::CommandCall call;
  call.name = "execute_batch";
  call.payload = Json::parse(R"({"tree":"t","statements":[{"sql":"SELECT 1"},{"params":[]}]})");
  auto prepared = platform::prepareCall(call, "execute_batch", [](std::vector<Statement>) -> std::expected<void, std::string> { return {}; },
                                        platform::arg::Value<std::vector<Statement>>{"statements"});
  ASSERT_FALSE(prepared);
  EXPECT_EQ(prepared.error().text, "invalid args `statements` for command `execute_batch`: missing field `sql`");
}

}  // namespace
}  // namespace verdalin::db
