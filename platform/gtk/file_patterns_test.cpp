/*
 * Checks extensionPattern by matching the patterns it builds against file names with fnmatch, and
 * once by comparing the pattern text itself.
 */
#include "file_patterns.hpp"

#include <fnmatch.h>
#include <gtest/gtest.h>

namespace verdalin::platform::gtk {
namespace {

struct PatternCase {
  const char* extension;
  const char* fileName;
  bool shown;
};

class ExtensionPattern : public testing::TestWithParam<PatternCase> {};

// fnmatch reads the same glob syntax as the chooser's filter.
TEST_P(ExtensionPattern, MatchesWhateverTheCase) {
  // The flags are 0, so fnmatch heeds case and a match in the other case must come from the
  // pattern's bracket pairs.
  const auto& c = GetParam();
  auto pattern = extensionPattern(c.extension);
  EXPECT_EQ(fnmatch(pattern.c_str(), c.fileName, 0) == 0, c.shown) << pattern << " against " << c.fileName;
}

// "jansen.gedcom" fails because the pattern must reach the end of the name, "jansenged" because
// the dot is missing. "a*" becomes "*.[aA][*]", which takes "photo.A*" but not "photo.ab".
INSTANTIATE_TEST_SUITE_P(
    Files, ExtensionPattern,
    testing::Values(PatternCase{"ged", "JANSEN.GED", true}, PatternCase{"ged", "jansen.ged", true},
                    PatternCase{"ged", "Jansen.Ged", true}, PatternCase{"GED", "jansen.ged", true},
                    PatternCase{"ged", "jansen.gedcom", false}, PatternCase{"ged", "jansenged", false},
                    PatternCase{"tar.gz", "Archief.TAR.GZ", true}, PatternCase{"mp3", "Interview.MP3", true},
                    PatternCase{"mp3", "Interview.MPX", false}, PatternCase{"*", "README", true},
                    PatternCase{"a*", "photo.ab", false}, PatternCase{"a*", "photo.A*", true}));

TEST(ExtensionPattern, SpellsEachLetterBothWays) { EXPECT_EQ(extensionPattern("ged"), "*.[gG][eE][dD]"); }

}  // namespace
}  // namespace verdalin::platform::gtk
