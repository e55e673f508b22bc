/*
 * Checks the finished addresses as whole strings: the order of the pairs, the encoding of names
 * and values, and the refusal of paths outside the list. Expected addresses are put together from
 * the same host function the code uses, so the tests hold whatever host the build sets.
 */
#include "archive_url.hpp"

#include <gtest/gtest.h>

namespace verdalin::archive {
namespace {

const std::string kSearch = "/1.1/records/search.json";

std::string base(const std::string& path) { return "https://" + std::string(archiveApiHost()) + path; }

TEST(ArchiveUrl, BuildsTheAddressOnTheArchiveHostWithThePairsInTheirOrder) {
  EXPECT_EQ(archive_url(kSearch, {{"name", "Jan de Vries"}, {"lang", "nl"}, {"name", "Piet"}}),
            base(kSearch) + "?name=Jan+de+Vries&lang=nl&name=Piet");
  EXPECT_EQ(archive_url("/1.1/records/show.json", {{"identifier", "a1-b2"}}),
            base("/1.1/records/show.json") + "?identifier=a1-b2");
  // Without pairs the address ends at the path, with no "?" left over.
  EXPECT_EQ(archive_url(kSearch, {}), base(kSearch));
  EXPECT_NE(archive_url(kSearch, {{"a", "1"}, {"b", "2"}}), archive_url(kSearch, {{"b", "2"}, {"a", "1"}}))
      << "the same pairs in another order are another address";
}

// One pair as the caller gives it, and in `sent` the text expected after the "?".
struct EncodingCase {
  const char* name;
  std::string pairName;
  std::string value;
  std::string sent;
};

TEST(ArchiveUrl, NoNameOrValueCanSplitAPairEndTheQueryOrBreakTheLine) {
  // The NUL case states its length of 3, since a string made from the bare literal would stop
  // after "a".
  const std::vector<EncodingCase> cases = {
      {"empty value", "lang", "", "lang="},
      {"ampersand and equals", "name", "a&b=c", "name=a%26b%3Dc"},
      {"a pair smuggled in the name", "name=x&eventplace", "y", "name%3Dx%26eventplace=y"},
      {"fragment mark", "name", "x#frag", "name=x%23frag"},
      {"plus stays a plus", "name", "1+1", "name=1%2B1"},
      {"line breaks", "name", "a\r\nHost: evil", "name=a%0D%0AHost%3A+evil"},
      {"percent", "name", "100%", "name=100%25"},
      {"non-ASCII as UTF-8", "name", "Wieringa-Fryslân", "name=Wieringa-Frysl%C3%A2n"},
      {"NUL byte", "name", std::string("a\0b", 3), "name=a%00b"},
      {"slashes and question marks", "name", "../?x", "name=..%2F%3Fx"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(archive_url(kSearch, {{c.pairName, c.value}}), base(kSearch) + "?" + c.sent) << c.name;
}

TEST(ArchiveUrl, AVeryLongValueIsEncodedWhole) {
  // The space stands behind the long run, so "+b" at the end shows that the encoding went through
  // to the last byte.
  auto address = archive_url(kSearch, {{"name", std::string(100000, 'a') + " b"}});
  ASSERT_TRUE(address);
  EXPECT_TRUE(address->ends_with(std::string(100000, 'a') + "+b"));
}

TEST(ArchiveUrl, OnlyTheTwoApiPathsExactlyAsTheyStandAreAllowed) {
  for (std::string path :
       {"/1.1/records/Search.json", "/1.1/records/search.json/", "/1.1/records/search.json?x=1",
        "/1.1/records/show.json#top", "", "/", "/1.1/records/", "//evil.example/1.1/records/search.json",
        "@evil.example/1.1/records/search.json", "/1.1/records/../records/search.json", "/1.1/records/search.json\r\n",
        " /1.1/records/search.json", "/1.1/records/search%2Ejson", "https://evil.example/1.1/records/search.json"})
    EXPECT_EQ(archive_url(path, {{"name", "x"}}), std::unexpected("host_refused: path " + path + " is not allowed"))
        << path;
}

}  // namespace
}  // namespace verdalin::archive
