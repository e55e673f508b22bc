/*
 * Sends badly typed plugin arguments through App::handleCall and checks that the page gets exactly
 * one answer. Each test goes through callCareless, which builds an App around a single plugin,
 * makes one call and returns the answers it collected.
 */
#include "platform/core/app.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace verdalin::platform {
namespace {

/// Reads its argument the careless way, as a handler that trusts the page would.
class CarelessPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "careless"; }
  void handle(const PluginCall& call, Responder respond) override {
    if (call.command == "answer_then_read") respond(Json("early"));
    // value gives false when the field is missing, but throws when it is there and not a boolean.
    respond(Json(call.args.value("recursive", false)));
  }
};

std::vector<CommandAnswer> callCareless(const std::string& command, Json args) {
  AppContext context;
  // handleCall checks the grants before it looks for the plugin, so both commands need an entry
  // here.
  for (const char* name : {"plugin:careless|read", "plugin:careless|answer_then_read"})
    context.grants.allowed[name].push_back(GrantEntry{true, {"main"}, {}, std::nullopt});
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<CarelessPlugin>());
  App app(std::move(context), KnownFolders{}, SharedStates{}, std::move(plugins), AppHandlers{});
  std::vector<CommandAnswer> answers;
  CommandCall call;
  call.name = "plugin:careless|" + command;
  call.payload = std::move(args);
  // Capturing the local list by reference works because the plugin answers before handleCall
  // returns.
  call.respond = [&](CommandAnswer answer) { answers.push_back(std::move(answer)); };
  app.handleCall(std::move(call));
  return answers;
}

std::string errorText(const CommandAnswer& answer) {
  auto* error = std::get_if<ErrorText>(&answer);
  return error ? error->text : "<no error>";
}

TEST(PluginCall, WronglyTypedArgumentIsTheCallersError) {
  auto answers = callCareless("read", Json{{"recursive", "yes"}});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(errorText(answers[0]), "invalid args for command `plugin:careless|read`: type must be boolean, but is string");
}

TEST(PluginCall, ArgumentsMustBeAMap) {
  // A bare string is no object, so handleCall answers before the handler is entered.
  auto answers = callCareless("read", Json("yes"));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(errorText(answers[0]),
            "invalid args for command `plugin:careless|read`: invalid type: string \"yes\", expected a map");
}

TEST(PluginCall, AHandlerThatAnsweredBeforeThrowingAnswersOnce) {
  // The number 1 is not a boolean, so the read throws after "early" has gone out; the error answer
  // that follows is dropped by the shared flag.
  auto answers = callCareless("answer_then_read", Json{{"recursive", 1}});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(std::get<Json>(answers[0]), Json("early"));
}

}  // namespace
}  // namespace verdalin::platform
