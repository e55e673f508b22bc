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

platform::CommandCall batchCall(const char* args) {
  platform::CommandCall call;
  call.name = "execute_batch";
  call.payload = Json::parse(args);
  return call;
}

/// The statements as the command reads them: copied, or moved out of the call.
template <template <class> class Spec>
std::expected<std::vector<Statement>, std::string> statementsOf(const char* args) {
  auto call = batchCall(args);
  platform::ArgumentReader reader(call, "execute_batch");
  return platform::arg::extract(reader, Spec<std::vector<Statement>>{"statements"});
}

TEST(StatementArgumentTest, AMalformedStatementFailsTheCallWithTheArgumentText) {
  auto call = batchCall(R"({"tree":"t","statements":[{"sql":"SELECT 1"},{"params":[]}]})");
  auto prepared = platform::prepareCall(call, "execute_batch", [](std::vector<Statement>) -> std::expected<void, std::string> { return {}; },
                                        platform::arg::Moved<std::vector<Statement>>{"statements"});
  ASSERT_FALSE(prepared);
  EXPECT_EQ(prepared.error().text, "invalid args `statements` for command `execute_batch`: missing field `sql`");
}

// Moving the statements out of the call must read exactly what copying them reads,
// and refuse exactly what copying refuses, in the same words.
TEST(StatementArgumentTest, MovedStatementsReadAsCopiedOnes) {
  for (const char* args : {
           R"json({"statements":[{"sql":"INSERT INTO t VALUES (?, ?)","rows":[["a",1],["b64:AA==",null],[2.5,true]]}]})json",
           R"json({"statements":[["SELECT ?",["x"]],{"sql":"SELECT 1"},{"sql":"SELECT ?","params":[18446744073709551615]}]})json",
           R"json({"statements":[{"sql":"SELECT 1","rows":[[1]],"params":[]}]})json",
           R"json({"statements":[{"sql":"SELECT 1","rows":[1]}]})json",
           R"json({"statements":[{"sql":"SELECT 1","rows":{}}]})json",
           R"json({"statements":[{"sql":"SELECT 1","params":"x"}]})json",
           R"json({"statements":[{"sql":null,"rows":[]}]})json",
           R"json({"statements":{}})json",
           R"json({"tree":"t"})json",
       }) {
    auto copied = statementsOf<platform::arg::Value>(args);
    auto moved = statementsOf<platform::arg::Moved>(args);
    ASSERT_EQ(copied.has_value(), moved.has_value()) << args;
    if (!copied) {
      EXPECT_EQ(moved.error(), copied.error()) << args;
      continue;
    }
    ASSERT_EQ(moved->size(), copied->size()) << args;
    for (std::size_t i = 0; i < copied->size(); ++i) {
      EXPECT_EQ((*moved)[i].sql, (*copied)[i].sql) << args;
      EXPECT_EQ((*moved)[i].params, (*copied)[i].params) << args;
      EXPECT_EQ((*moved)[i].rows, (*copied)[i].rows) << args;
      EXPECT_EQ((*moved)[i].compact, (*copied)[i].compact) << args;
    }
  }
}

}  // namespace
}  // namespace verdalin::db
