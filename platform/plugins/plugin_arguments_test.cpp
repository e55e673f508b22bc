/*
 * Sends plugin calls with badly typed arguments through a whole test application and compares the
 * error text of each answer. Each row gives a command, its arguments and the exact error;
 * placeholders for the data folder are filled in just before the call.
 */
#include <gtest/gtest.h>

#include "backend/app/test_app.hpp"

namespace verdalin::platform {
namespace {

struct MalformedCall {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* command;
  /// The arguments; "$APPDATA" in a text stands for the application data folder.
  Json args;
  const char* error;
};

// Replaces the 8 characters of a leading "$APPDATA" in the top-level values: with the folder
// /tmp/d, "$APPDATA/a/b" becomes "/tmp/d/a/b". Arguments that are not an object stay as they are,
// so the bare text "$APPDATA/x" comes back unchanged in its expected error.
Json withDataFolder(Json args, const std::string& appData) {
  if (args.is_object())
    for (auto& [key, value] : args.items())
      if (value.is_string() && value.get<std::string>().starts_with("$APPDATA"))
        value = appData + value.get<std::string>().substr(8);
  return args;
}

class MalformedPluginCall : public testing::TestWithParam<MalformedCall> {};

TEST_P(MalformedPluginCall, AnswersAnErrorText) {
  app::TestApp app;
  const auto& c = GetParam();
  // The folder is known only once the application exists, so the table cannot hold the real path.
  auto answer = app.call(c.command, withDataFolder(c.args, app.app().folders().appData.string()));
  EXPECT_EQ(app::errorOf(answer), c.error);
}

// The first five rows pass something other than an object and expect the general "invalid args"
// text; the last five pass an object with one field of the wrong type and expect the plugin's own
// message. A number does not count as a flag: `recursive` 1 is refused.
INSTANTIATE_TEST_SUITE_P(
    Calls, MalformedPluginCall,
    testing::Values(
        MalformedCall{"fsText", "plugin:fs|mkdir", Json("$APPDATA/x"),
                      "invalid args for command `plugin:fs|mkdir`: invalid type: string \"$APPDATA/x\", expected a map"},
        MalformedCall{"logList", "plugin:log|log", Json::array({3, "hello"}),
                      "invalid args for command `plugin:log|log`: invalid type: sequence, expected a map"},
        MalformedCall{"storeNull", "plugin:store|get", Json(nullptr),
                      "invalid args for command `plugin:store|get`: invalid type: null, expected a map"},
        MalformedCall{"pathNumber", "plugin:path|resolve_directory", Json(5),
                      "invalid args for command `plugin:path|resolve_directory`: invalid type: integer `5`, expected a map"},
        MalformedCall{"processExitText", "plugin:process|exit", Json("now"),
                      "invalid args for command `plugin:process|exit`: invalid type: string \"now\", expected a map"},
        MalformedCall{"mkdirRecursiveText", "plugin:fs|mkdir", Json{{"path", "$APPDATA/a/b"}, {"recursive", "yes"}},
                      "file: recursive must be true or false"},
        MalformedCall{"removeRecursiveNumber", "plugin:fs|remove", Json{{"path", "$APPDATA/a"}, {"recursive", 1}},
                      "file: recursive must be true or false"},
        MalformedCall{"windowLabelNumber", "plugin:window|title", Json{{"label", 3}}, "window: label must be text"},
        MalformedCall{"restoreLabelFlag", "plugin:window-state|restore_state", Json{{"label", true}},
                      "window-state: label must be text"},
        MalformedCall{"storeKeyNumber", "plugin:store|get", Json{{"store", "settings.json"}, {"key", 7}},
                      "store: key must be text"}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace verdalin::platform
