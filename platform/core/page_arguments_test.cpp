#include "page_arguments.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform {
namespace {

std::shared_ptr<PageArguments> parsed(std::string_view text) {
  auto arguments = PageArguments::parse(text);
  EXPECT_TRUE(arguments) << (arguments ? "" : arguments.error());
  return arguments ? *arguments : nullptr;
}

// Texts the fast reader takes, and texts only the JSON library reads (a number past
// 64 bits): each argument reads as the whole text's JSON value holds it.
TEST(PageArguments, EachArgumentReadsAsTheWholeTextsJsonValue) {
  for (std::string_view text : {R"({"tree":"t1","seq":7,"rows":[[1,"a",null,-2,2.5]],"tree":"t2","deep":{"a":[{}]}})",
                                R"({"tree":"t1","big":123456789012345678901234567890,"rows":[[1]]})"}) {
    auto whole = parsePageJson(text);
    ASSERT_TRUE(whole);
    auto arguments = parsed(text);
    for (const auto& [key, value] : whole->items()) {
      Json* field = arguments->field(key);
      ASSERT_NE(field, nullptr) << key;
      EXPECT_EQ(*field, value) << key;
    }
    EXPECT_EQ(arguments->field("absent"), nullptr);
    EXPECT_EQ(parsed(text)->whole(), *whole);
  }
}

TEST(PageArguments, AnArgumentLiesInTheDocumentUntilItIsMadeJson) {
  auto arguments = parsed(R"({"rows":[[1,"a"]],"rows":[[2,"b"]],"tree":"t"})");
  auto rows = arguments->element("rows");
  ASSERT_TRUE(rows);
  // The later of two equal keys counts, as in the JSON value.
  EXPECT_EQ(jsonText(Json::parse(simdjson::minify(*rows))), R"([[2,"b"]])");
  EXPECT_FALSE(arguments->element("absent"));
  ASSERT_NE(arguments->field("rows"), nullptr);
  // Once made JSON (and perhaps moved out of), the argument is read from there only.
  EXPECT_FALSE(arguments->element("rows"));
  // Text the fast reader refuses is held as JSON alone.
  EXPECT_FALSE(parsed(R"({"rows":[[123456789012345678901234567890]]})")->element("rows"));
}

TEST(PageArguments, ArgumentsThatAreNoObjectHoldNoFields) {
  auto arguments = parsed("[1,2]");
  EXPECT_EQ(arguments->field("0"), nullptr);
  EXPECT_FALSE(arguments->element("0"));
  EXPECT_EQ(arguments->whole(), Json::array({1, 2}));
}

TEST(PageArguments, RefusesWhatTheJsonReadingRefuses) {
  for (const std::string& text : {std::string("{\"a\":}"), std::string(""), std::string(600, '[') + std::string(600, ']')})
    EXPECT_EQ(PageArguments::parse(text).error(), parsePageJson(text).error()) << text.substr(0, 20);
}

}  // namespace
}  // namespace verdalin::platform
