#include "json.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform {
namespace {

std::string nested(std::size_t depth, std::string_view inner = "1") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(PageJson, NestingUpToTheBoundIsRead) {
  auto parsed = parsePageJson(nested(kMaxPageJsonDepth));
  ASSERT_TRUE(parsed) << parsed.error();
  // The value is walked recursively afterwards (copied, printed) without harm.
  Json copy = *parsed;
  EXPECT_EQ(copy.dump(), nested(kMaxPageJsonDepth));
}

TEST(PageJson, DeeperNestingIsRefusedWithoutBeingBuilt) {
  const std::string expected = "invalid args: the arguments nest deeper than 512 levels";
  EXPECT_EQ(parsePageJson(nested(kMaxPageJsonDepth + 1)).error(), expected);
  // About the size of a call body that brought the process down.
  EXPECT_EQ(parsePageJson(R"({"sql":"SELECT ?","params":)" + nested(130'000) + "}").error(), expected);
  EXPECT_EQ(parsePageJson(std::string(200'000, '{')).error(), expected);
}

TEST(PageJson, BracketsInsideStringsDoNotCount) {
  std::string deepText = "\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"";
  auto parsed = parsePageJson("[" + deepText + "]");
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ((*parsed)[0].get<std::string>().size(), 2001u);
  // An escaped backslash ends before the quote, which then closes the string.
  EXPECT_EQ(parsePageJson(R"(["\\"])" + nested(600)).error(),
            "invalid args: the arguments nest deeper than 512 levels");
}

TEST(PageJson, TextThatIsNotJsonIsRefused) {
  for (std::string_view text : {"", "{", "[1,]", "{\"a\":}", "nul"})
    EXPECT_EQ(parsePageJson(text).error(), "invalid args: the arguments are not JSON") << text;
}

}  // namespace
}  // namespace verdalin::platform
