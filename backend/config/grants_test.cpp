/*
 * Runs permission checks against the real grant table, not a made-up one, so a change to the
 * grants shows up here. The parameterised test covers who may call which command; a separate test
 * looks at the file system scope that comes with a granted call.
 */
#include "grants.hpp"

#include <gtest/gtest.h>

namespace verdalin::config {
namespace {

using platform::checkPermission;
using platform::GrantTable;

struct PermissionCase {
  const char* name;
  const char* command;
  const char* window;
  // Whether the calling page is of the application's own origin.
  bool local;
  bool allowed;
};

class GrantCheck : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(GrantCheck, FollowsTheGrantTable) {
  // Static, so the table is built once and shared by the cases run in this process.
  static const GrantTable table = build_grant_table();
  const auto& c = GetParam();
  auto result = checkPermission(table, {c.command, c.window, c.local});
  EXPECT_EQ(result.has_value(), c.allowed);
  if (!c.allowed) {
    EXPECT_EQ(result.error(), std::string("Command ") + c.command + " not allowed by ACL");
  }
}

// "query" has no "plugin:" prefix, so it needs no grant and passes from a popout, but not from a
// foreign page. "main2" shows that a label is not matched by its beginning.
INSTANTIATE_TEST_SUITE_P(
    Calls, GrantCheck,
    ::testing::Values(PermissionCase{"logFromMain", "plugin:log|log", "main", true, true},
                      PermissionCase{"logFromPopout", "plugin:log|log", "popout-0", true, false},
                      PermissionCase{"appCommandFromPopout", "query", "popout-3", true, true},
                      PermissionCase{"appCommandFromForeignPage", "query", "main", false, false},
                      PermissionCase{"unknownAppCommandFromForeignPage", "nope", "main", false, false},
                      PermissionCase{"pluginFromForeignPage", "plugin:log|log", "main", false, false},
                      PermissionCase{"fsStat", "plugin:fs|stat", "main", true, true},
                      PermissionCase{"fsSize", "plugin:fs|size", "main", true, false},
                      PermissionCase{"unknownPlugin", "plugin:nothing|here", "main", true, false},
                      PermissionCase{"windowCloseNeverGranted", "plugin:window|close", "main", true, false},
                      PermissionCase{"mainLabelIsExact", "plugin:log|log", "main2", true, false}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(GrantTable, FileSystemScopeKeepsTheWebViewDataOut) {
  auto scope = checkPermission(build_grant_table(), {"plugin:fs|read_file", "main", true});
  ASSERT_TRUE(scope.has_value());
  EXPECT_FALSE(scope->allow.empty());
  ASSERT_FALSE(scope->deny.empty());
}

}  // namespace
}  // namespace verdalin::config
