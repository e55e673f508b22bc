/*
 * Checks `chooserStartPath` against a table of proposed paths, documents folders and expected
 * starts: relative, nested, absolute and empty proposals, and an empty documents folder.
 */
#include "dialog_plugin.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform {
namespace {

struct StartCase {
  const char* defaultPath;
  const char* documents;
  const char* start;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter by its
// proposed path instead of as raw bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << '"' << c.defaultPath << '"'; }

class ChooserStart : public testing::TestWithParam<StartCase> {};

TEST_P(ChooserStart, ARelativePathLiesInTheDocumentsFolder) {
  // The function returns a `std::string`, so the comparison with the expected C string is by
  // content, not by pointer.
  EXPECT_EQ(chooserStartPath(GetParam().defaultPath, GetParam().documents), GetParam().start) << GetParam().defaultPath;
}

constexpr const char* kDocuments = "/home/anna/Documenten";

INSTANTIATE_TEST_SUITE_P(Paths, ChooserStart,
                         testing::Values(StartCase{"Familie Post.ged", kDocuments, "/home/anna/Documenten/Familie Post.ged"},
                                         StartCase{"uitvoer/a.ged", kDocuments, "/home/anna/Documenten/uitvoer/a.ged"},
                                         StartCase{"/media/usb/familie.ged", kDocuments, "/media/usb/familie.ged"},
                                         // An open chooser without a proposal keeps the desktop's own start.
                                         StartCase{"", kDocuments, ""},
                                         StartCase{"thema.json", "", "thema.json"}));

}  // namespace
}  // namespace verdalin::platform
