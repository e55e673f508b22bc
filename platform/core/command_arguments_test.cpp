/*
 * Checks how a command's arguments are taken from a call and handed to its body. The first tests
 * run arg::extract over an ArgumentReader; the later ones use prepareCall, which extracts
 * everything first and gives back a callable that runs the body. An extraction failure therefore
 * sits in the prepared result, a body failure in the answer. Expected error texts are compared in
 * full, so rewording a message breaks a test.
 */
#include "platform/core/command_arguments.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform {
namespace {

CommandCall callWith(Json args) {
  CommandCall call;
  call.name = "cmd";
  call.payload = std::move(args);
  return call;
}

// Gives the error text of one extraction, or "<ok>" when it succeeds, so that both outcomes fit
// one string comparison. The call is taken by value: reading can use up attached bytes, and the
// caller's own call stays as it was.
template <class Spec>
std::string failureOf(CommandCall call, const Spec& wanted) {
  ArgumentReader reader(call, "cmd");
  auto value = arg::extract(reader, wanted);
  return value ? std::string("<ok>") : value.error();
}

struct RejectionCase {
  const char* name;
  Json args;
  std::string expected;
};

class UnsignedRejection : public ::testing::TestWithParam<RejectionCase> {};

TEST_P(UnsignedRejection, NamesTheKeyAndTheMismatch) {
  const auto& c = GetParam();
  EXPECT_EQ(failureOf(callWith(c.args), arg::Value<std::uint64_t>{"keep"}), c.expected);
}

// An integer outside the range is an "invalid value", while another kind of JSON value is an
// "invalid type": -1 fails as a value, 2.5 as a type, and the text "3" is not parsed into a
// number. Null is a wrong type here, not a missing key.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsignedRejection,
    ::testing::Values(
        RejectionCase{"missing", Json::object(),
                      "invalid args `keep` for command `cmd`: command cmd missing required key keep"},
        RejectionCase{"negative", Json{{"keep", -1}},
                      "invalid args `keep` for command `cmd`: invalid value: integer `-1`, expected u64"},
        RejectionCase{"fraction", Json{{"keep", 2.5}},
                      "invalid args `keep` for command `cmd`: invalid type: floating point `2.5`, expected u64"},
        RejectionCase{"text", Json{{"keep", "3"}},
                      "invalid args `keep` for command `cmd`: invalid type: string \"3\", expected u64"},
        RejectionCase{"null", Json{{"keep", nullptr}}, "invalid args `keep` for command `cmd`: invalid type: null, expected u64"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(CommandArguments, UnsignedIntegersCoverTheirWholeRange) {
  // The largest value of each width, 2^64 - 1 and 2^32 - 1, has to pass unchanged. 2^32 is the
  // first that no longer fits in 32 bits and is refused instead of wrapping to 0.
  auto call = callWith(Json{{"n", 18446744073709551615ull}, {"z", 4294967295ull}});
  ArgumentReader reader(call, "cmd");
  EXPECT_EQ(*arg::extract(reader, arg::Value<std::uint64_t>{"n"}), 18446744073709551615ull);
  EXPECT_EQ(*arg::extract(reader, arg::Value<std::uint32_t>{"z"}), 4294967295u);
  EXPECT_EQ(failureOf(callWith(Json{{"z", 4294967296ull}}), arg::Value<std::uint32_t>{"z"}),
            "invalid args `z` for command `cmd`: invalid value: integer `4294967296`, expected u32");
}

TEST(CommandArguments, TextIsNeverMadeFromANumber) {
  EXPECT_EQ(failureOf(callWith(Json{{"path", 5}}), arg::Value<std::string>{"path"}),
            "invalid args `path` for command `cmd`: invalid type: integer `5`, expected a string");
}

TEST(CommandArguments, OptionalArgumentsTakeAbsentAndNullAsNone) {
  for (const auto& args : {Json::object(), Json{{"base", nullptr}}}) {
    auto call = callWith(args);
    ArgumentReader reader(call, "cmd");
    auto value = arg::extract(reader, arg::Optional<std::string>{"base"});
    // The outer value says that extraction succeeded, the inner one that there is no text.
    ASSERT_TRUE(value.has_value());
    EXPECT_FALSE(value->has_value());
  }
  // A present value of the wrong type is still an error, not none.
  EXPECT_NE(failureOf(callWith(Json{{"base", 1}}), arg::Optional<std::string>{"base"}), "<ok>");
}

TEST(CommandArguments, ABytesPayloadFailsEveryJsonArgument) {
  CommandCall call;
  call.name = "cmd";
  // With bytes in the payload there is no JSON to look a key up in, and the message says so
  // instead of reporting a missing key.
  call.payload = Bytes{1, 2, 3};
  EXPECT_EQ(failureOf(call, arg::Value<std::string>{"path"}),
            "invalid args `path` for command `cmd`: command cmd expected a value for key path but the IPC call used a "
            "bytes payload");
}

TEST(CommandArguments, SentBytesAreTheAttachedOnesElseTheBase64Text) {
  auto attached = callWith(Json{{"data", "YWJj"}});
  attached.attached = Bytes{0, 255};
  ArgumentReader reader(attached, "cmd");
  EXPECT_EQ(*arg::extract(reader, arg::SentBytes{"data"}), (Bytes{0, 255}));
  // Taken once: read again, the text is what remains.
  EXPECT_EQ(*arg::extract(reader, arg::SentBytes{"data"}), (Bytes{'a', 'b', 'c'}));
  auto empty = callWith(Json::object());
  // Attached bytes count even when there are none of them: the arguments hold no data key, so
  // success can only come from the attachment.
  empty.attached = Bytes{};
  EXPECT_EQ(failureOf(std::move(empty), arg::SentBytes{"data"}), "<ok>");
  // The line break has character code 10 and stands at offset 2, counted from 0. A decoding error
  // comes without the "invalid args" prefix that a missing key gets.
  EXPECT_EQ(failureOf(callWith(Json{{"data", "AA\nA"}}), arg::SentBytes{"data"}), "Invalid symbol 10, offset 2.");
  EXPECT_EQ(failureOf(callWith(Json::object()), arg::SentBytes{"data"}),
            "invalid args `data` for command `cmd`: command cmd missing required key data");
}

TEST(CommandArguments, ArraysCheckEveryElement) {
  auto call = callWith(Json{{"ids", Json::array()}});
  ArgumentReader reader(call, "cmd");
  EXPECT_TRUE(arg::extract(reader, arg::Value<std::vector<std::string>>{"ids"})->empty());
  // The first element is fine and the second is not; the message names the key and the value, but
  // not the position.
  EXPECT_EQ(failureOf(callWith(Json{{"ids", {"a", 2}}}), arg::Value<std::vector<std::string>>{"ids"}),
            "invalid args `ids` for command `cmd`: invalid type: integer `2`, expected a string");
}

TEST(CommandArguments, ExtractionStopsAtTheFirstFailureInOrder) {
  auto call = callWith(Json{{"extra", true}});
  auto body = [](const std::string&, const std::string&) -> std::expected<void, std::string> { return {}; };
  // Both keys are missing, yet the error names only tree, the first one listed. The command name
  // in the text is the one passed here, not the "cmd" stored in the call.
  auto prepared = prepareCall(call, "query", body, arg::Value<std::string>{"tree"}, arg::Value<std::string>{"sql"});
  ASSERT_FALSE(prepared.has_value());
  EXPECT_EQ(prepared.error().text, "invalid args `tree` for command `query`: command query missing required key tree");
}

TEST(CommandArguments, APreparedCallAnswersTheBodysResult) {
  auto call = callWith(Json{{"a", 2}, {"b", 3}, {"ignored", "x"}});
  auto add = [](std::uint64_t a, std::uint64_t b) -> std::expected<std::uint64_t, std::string> { return a + b; };
  auto prepared = prepareCall(call, "add", add, arg::Value<std::uint64_t>{"a"}, arg::Value<std::uint64_t>{"b"});
  ASSERT_TRUE(prepared.has_value());
  // The answer is a variant: Json for a result, ErrorText for a failure. A key that no argument
  // asks for, such as ignored, does no harm.
  EXPECT_EQ(std::get<Json>((*prepared)()), Json(5));

  auto fails = [](std::uint64_t) -> std::expected<void, std::string> { return std::unexpected("file: gone"); };
  // Preparing succeeds because a is readable; the body's error appears only once the callable
  // runs.
  auto failing = prepareCall(call, "add", fails, arg::Value<std::uint64_t>{"a"});
  EXPECT_EQ(std::get<ErrorText>((*failing)()).text, "file: gone");
}

struct Counter {
  int calls = 0;
};

/// An application without window or plugins whose only shared state is `counter`.
std::unique_ptr<App> appWith(std::shared_ptr<Counter> counter) {
  SharedStates states;
  // A null pointer leaves nothing managed, which the test of a missing state relies on.
  if (counter) states.manage(std::move(counter));
  KnownFolders folders;
  folders.temp = "/tmp/verdalin-arguments-test";
  return std::make_unique<App>(AppContext{}, folders, std::move(states), std::vector<std::unique_ptr<Plugin>>{},
                               AppHandlers{});
}

TEST(CommandArguments, TheApplicationASharedStateAndTheTemporaryFolderReachTheBodyAsItTakesThem) {
  auto counter = std::make_shared<Counter>();
  auto application = appWith(counter);
  auto call = callWith(Json{{"n", 2}});
  call.app = application.get();
  App* seen = nullptr;
  auto body = [&seen](App& app, Counter& state, const std::filesystem::path& temp,
                      std::uint64_t n) -> std::expected<std::string, std::string> {
    seen = &app;
    state.calls += static_cast<int>(n);
    return temp.string();
  };
  // The arguments stand in the order of the body's parameters. AppHandle and TempFolder take no
  // key, since their values come from the application and not from the page's JSON.
  auto prepared = prepareCall(call, "count", body, arg::AppHandle{}, arg::Shared<Counter>{"state"}, arg::TempFolder{},
                              arg::Value<std::uint64_t>{"n"});
  ASSERT_TRUE(prepared.has_value());
  EXPECT_EQ(std::get<Json>((*prepared)()), Json("/tmp/verdalin-arguments-test"));
  EXPECT_EQ(seen, application.get());
  // The count went from 0 to 2 in the test's own object, so the body received the shared state
  // itself and not a copy.
  EXPECT_EQ(counter->calls, 2);
}

TEST(CommandArguments, AStateThatIsNotManagedFailsTheCallBeforeTheBody) {
  auto application = appWith(nullptr);
  auto call = callWith(Json::object());
  call.app = application.get();
  auto body = [](Counter&) -> std::expected<void, std::string> { return std::unexpected("ran"); };
  auto prepared = prepareCall(call, "count", body, arg::Shared<Counter>{"state"});
  // The failure is already in the prepared result, so there is no callable that could run the
  // body.
  ASSERT_FALSE(prepared.has_value());
  EXPECT_EQ(
      prepared.error().text,
      "state not managed for field `state` on command `count`. You must call `.manage()` before using this command");
}

TEST(CommandArguments, ABodyThatCannotFailAnswersItsValueOrNull) {
  auto call = callWith(Json{{"a", 4}});
  // A plain return type instead of std::expected is taken as success: 2 * 4 is answered as 8.
  auto twice = [](std::uint64_t a) { return 2 * a; };
  EXPECT_EQ(std::get<Json>((*prepareCall(call, "twice", twice, arg::Value<std::uint64_t>{"a"}))()), Json(8));
  std::uint64_t kept = 0;
  // A body that returns nothing answers JSON null; kept shows that it did run.
  auto keep = [&kept](std::uint64_t a) { kept = a; };
  EXPECT_EQ(std::get<Json>((*prepareCall(call, "keep", keep, arg::Value<std::uint64_t>{"a"}))()), Json(nullptr));
  EXPECT_EQ(kept, 4u);
}

}  // namespace
}  // namespace verdalin::platform
