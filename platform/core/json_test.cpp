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

// "-0" shows which reader took a text: only the fast one reads it as unsigned. Large
// calls go through the fast reader, which holds the bound by itself.
TEST(PageJson, TheFastReaderTakesNestingUpToTheBoundAndNoDeeper) {
  auto alternating = [](std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += i % 2 ? "[" : R"({"a":)";
    text += "-0";
    for (std::size_t i = depth; i-- > 0;) text += i % 2 ? "]" : "}";
    return text;
  };
  for (const auto& text : {nested(kMaxPageJsonDepth, "-0"), alternating(kMaxPageJsonDepth)}) {
    auto parsed = parsePageJson(text);
    ASSERT_TRUE(parsed) << parsed.error();
    const Json* innermost = &*parsed;
    while (!innermost->is_primitive()) innermost = &innermost->front();
    EXPECT_TRUE(innermost->is_number_unsigned()) << text.substr(0, 20);
  }
  for (const auto& text : {nested(kMaxPageJsonDepth + 1, "-0"), alternating(kMaxPageJsonDepth + 1)})
    EXPECT_EQ(parsePageJson(text).error(), "invalid args: the arguments nest deeper than 512 levels");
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

// The fast reader must give what the JSON library gives: the same value of the same
// type, and no text taken that the library refuses. "-0" is the one exception: the
// library reads it as a signed zero, the fast reader as an unsigned one, the same value.
TEST(PageJson, ReadsAsTheJsonLibraryDoes) {
  const std::string_view texts[] = {
      R"json({"tree":"t","statements":[{"sql":"INSERT INTO r VALUES (?, ?)","rows":[["a",1],["b",-2],[null,2.5]]}]})json",
      "0", "-1", "1.0", "-0.0", "1e-400", "0.1", "1E2", "2.2250738585072011e-308",
      "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
      R"({"a":1,"a":2})", R"("\u0000")", R"(["\ud83d\ude00"])", R"(["\/"])", "[\"\xc3\xa9\"]", "\xef\xbb\xbf[1]",
      " [1] ", "[true,false,null]", "{}", "[]",
      // Refused by both.
      "1e400", R"(["\ud800"])", R"(["\udc00"])", "[\"a\nb\"]", "\"\xff\"", R"(["\x"])", "[1] x", "1 2", "01", "1.",
      ".5", "+1", "NaN", R"({"a" 1})", "   ",
  };
  for (auto text : texts) {
    auto expected = Json::parse(text, nullptr, false);
    auto parsed = parsePageJson(text);
    if (expected.is_discarded()) {
      EXPECT_FALSE(parsed) << text;
      continue;
    }
    ASSERT_TRUE(parsed) << text << ": " << parsed.error();
    EXPECT_EQ(*parsed, expected) << text;
    EXPECT_EQ(parsed->type(), expected.type()) << text;
  }
  // Read where it lies, with padding after it: what follows the text is not read as part of it.
  for (auto text : texts) {
    std::string padded = std::string(text) + std::string(kPageJsonPadding, '1');
    auto parsed = parsePageJson(std::string_view(padded.data(), text.size()), kPageJsonPadding);
    auto expected = Json::parse(text, nullptr, false);
    ASSERT_EQ(parsed.has_value(), !expected.is_discarded()) << text;
    if (parsed) {
      EXPECT_EQ(*parsed, expected) << text;
    }
  }
  EXPECT_EQ(*parsePageJson("-0"), Json(0));
}

TEST(PageJson, ALargeBatchIsReadWhole) {
  std::string rows;
  for (int i = 0; i < 20'000; ++i)
    rows += (i ? "," : "") + std::string(R"(["id-)") + std::to_string(i) + R"(",)" + std::to_string(i) + "]";
  auto parsed = parsePageJson(R"({"rows":[)" + rows + "]}");
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ((*parsed)["rows"].size(), 20'000u);
  EXPECT_EQ((*parsed)["rows"][19'999], Json::parse(R"(["id-19999",19999])"));
}

}  // namespace
}  // namespace verdalin::platform
