/*
 * Pins down what the head scanner accepts, from the whole page down to single attributes and
 * character references. A table of small pages runs through parse_html_head and compares its three
 * results, with separate tests for the scan limit and the two helpers. Several cases fix the
 * behaviour of a plain text search where an HTML parser would answer differently, so a change in
 * the scanner's order of steps is likely to show here.
 */
#include "page_head.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace verdalin::files {
namespace {

using Text = std::optional<std::string>;

// An empty title, description or image means that the scanner must answer nothing for it, not an
// empty string.
struct HeadCase {
  const char* what;
  std::string page;
  Text title;
  Text description;
  Text image;
};

// GoogleTest finds this by argument lookup and prints the short label instead of the raw page.
void PrintTo(const HeadCase& c, std::ostream* out) { *out << c.what; }

class ParseHtmlHead : public testing::TestWithParam<HeadCase> {};

TEST_P(ParseHtmlHead, ReadsTitleDescriptionAndImage) {
  const auto& c = GetParam();
  auto head = parse_html_head(c.page);
  EXPECT_EQ(head.title, c.title) << c.what;
  EXPECT_EQ(head.description, c.description) << c.what;
  EXPECT_EQ(head.image, c.image) << c.what;
}

// In the case with ">" inside quotes, the tag ends at that character, the quote stays open and no
// value results. The doubly escaped title goes from "&amp;lt;b&amp;gt;" to "&lt;b&gt;" and then to
// "<b>", while "&AMP;" stays because references are matched by case. Test names are made from the
// index, since GoogleTest does not allow the spaces and signs of the labels in them.
INSTANTIATE_TEST_SUITE_P(
    Pages, ParseHtmlHead,
    testing::Values(
        HeadCase{"capitals everywhere keep the content's case",
                 R"(<HEAD><META PROPERTY="OG:TITLE" CONTENT="Kerk Te Oosterend"></HEAD>)", "Kerk Te Oosterend", {}, {}},
        HeadCase{"an empty og:title does not block a later one",
                 R"(<meta property="og:title" content=""><meta property="og:title" content="Second">)", "Second", {}, {}},
        HeadCase{"og:description wins over description",
                 R"(<meta name="description" content="plain"><meta property="og:description" content="open">)", {},
                 "open", {}},
        HeadCase{"description alone", R"(<meta name="description" content="plain">)", {}, "plain", {}},
        HeadCase{"an empty property hides the name",
                 R"(<meta property="" name="description" content="hidden">)", {}, {}, {}},
        HeadCase{"a bare content ends at whitespace", R"(<meta name=description content=two words>)", {}, "two", {}},
        HeadCase{"a quoted content holding > is cut and gives nothing",
                 R"(<meta name="description" content="a > b">)", {}, {}, {}},
        HeadCase{"data-content is not content",
                 R"(<meta name="description" data-content="wrong" content="right">)", {}, "right", {}},
        HeadCase{"keys are not trimmed", R"(<meta property="og:title " content="x"><title>T</title>)", "T", {}, {}},
        HeadCase{"nothing after </head>",
                 R"(<head></head><meta property="og:title" content="late"><title>late</title>)", {}, {}, {}},
        HeadCase{"og:title means the title element is not read",
                 R"(<title>element</title><meta property="og:title" content="open graph">)", "open graph", {}, {}},
        HeadCase{"a title over several lines keeps inner breaks", "<title>\n  Line one\nline two  \n</title>",
                 "Line one\nline two", {}, {}},
        HeadCase{"a title of spaces only (also wide ones) is no title", "<title> \t\xC2\xA0 </title>", {}, {}, {}},
        HeadCase{"references decode, doubly escaped ones twice, named letters stay",
                 "<title>Jan &amp; Piet &amp;lt;b&amp;gt; caf&eacute; &AMP;</title>", "Jan & Piet <b> caf&eacute; &AMP;",
                 {}, {}},
        HeadCase{"image query keeps plain ampersands",
                 R"(<meta property="og:image" content=" /img?a=1&amp;b=2 ">)", {}, {}, "/img?a=1&b=2"},
        HeadCase{"an empty page", "", {}, {}, {}},
        HeadCase{"a page without tags", "<html><body>Hallo</body></html>", {}, {}, {}}),
    [](const testing::TestParamInfo<HeadCase>& param) { return "case" + std::to_string(param.index); });

TEST(ParseHtmlHead, ScansOnly200000BytesWithoutHeadEndAndNeverCutsACharacter) {
  // A two-byte character at 199,999 and 200,000: the area stops before it.
  std::string page = "<title>" + std::string(199'999 - 7, 'a') + "\xC3\xA9" + "</title>" + std::string(99'990, 'b');
  // The opening tag takes 7 bytes, so the two-byte character starts at 199,999 and "</title>" at
  // 200,001. The closing tag lies outside the area, and an unclosed title gives nothing.
  EXPECT_EQ(parse_html_head(page).title, std::nullopt);

  // The 250,000 spaces push the second tag past the limit, while the first stays inside it.
  std::string early = "<meta property=\"og:title\" content=\"early\">" + std::string(250'000, ' ') +
                      "<meta property=\"og:image\" content=\"late.png\">";
  auto head = parse_html_head(early);
  EXPECT_EQ(head.title, "early");
  EXPECT_EQ(head.image, std::nullopt);
}

TEST(ReadHtmlAttribute, FindsTheWholeNameAndItsValue) {
  EXPECT_EQ(read_html_attribute(R"(<meta data-content="x" content = 'y'>)", "content"), "y");
  // An underscore before the name does not make it part of a longer name, unlike the hyphen in the
  // case above.
  EXPECT_EQ(read_html_attribute(R"(<meta _content="x">)", "content"), "x");
  // The ">" right after the equals sign makes an empty value, whereas text that ends there, as two
  // lines below, gives none.
  EXPECT_EQ(read_html_attribute(R"(<meta content=>)", "content"), "");
  EXPECT_EQ(read_html_attribute(R"(<meta content="unclosed)", "content"), std::nullopt);
  EXPECT_EQ(read_html_attribute(R"(<meta content=   )", "content"), std::nullopt);
  // The first match is followed by "s" and not by an equals sign, so the search goes on to the
  // second attribute.
  EXPECT_EQ(read_html_attribute(R"(<meta contents="x" content="y")", "content"), "y");
  EXPECT_EQ(read_html_attribute(R"(<meta name="x">)", "content"), std::nullopt);
}

TEST(DecodeHtmlEntities, ReplacesTheSevenReferencesInOrder) {
  EXPECT_EQ(decode_html_entities("&lt;&gt;&quot;&#39;&#x27;&apos;&amp;"), "<>\"'''&");
  // The first pass leaves "&quot;", which a later pass turns into the quote.
  EXPECT_EQ(decode_html_entities("&amp;quot;"), "\"");
  // Upper-case names, other numbers and other named references pass through unchanged.
  EXPECT_EQ(decode_html_entities("&LT; &#60; &nbsp;"), "&LT; &#60; &nbsp;");
}

}  // namespace
}  // namespace verdalin::files
