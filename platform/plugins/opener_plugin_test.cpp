/*
 * Checks `isOpenableUrl` against a table of addresses, each paired with the verdict expected for
 * it. One test body runs once for each row, so a new case needs only another `UrlCase`.
 */
#include "opener_plugin.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform {
namespace {

struct UrlCase {
  const char* url;
  bool openable;
};

class OpenableUrl : public testing::TestWithParam<UrlCase> {};

// The address is streamed into the failure message because the rows have no names of their own,
// only an index.
TEST_P(OpenableUrl, OnlyTheFourSchemes) { EXPECT_EQ(isOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url; }

// Besides foreign schemes, the refused rows cover a bare path, a scheme with nothing after it,
// upper case, a blank, a line break before "--flag" and the empty text.
INSTANTIATE_TEST_SUITE_P(Urls, OpenableUrl,
                         testing::Values(UrlCase{"https://www.openarchieven.nl/search?q=Jansen", true},
                                         UrlCase{"http://example.org/", true}, UrlCase{"mailto:ann@example.org", true},
                                         UrlCase{"tel:+31201234567", true}, UrlCase{"file:///etc/passwd", false},
                                         UrlCase{"javascript:alert(1)", false}, UrlCase{"smb://server/share", false},
                                         UrlCase{"verdalin://localhost/", false},
                                         UrlCase{"/usr/bin/xterm", false}, UrlCase{"https://", false},
                                         UrlCase{"mailto:", false}, UrlCase{"HTTPS://example.org/", false},
                                         UrlCase{"https://example.org/a b", false},
                                         UrlCase{"https://example.org/\n--flag", false}, UrlCase{"", false}));

}  // namespace
}  // namespace verdalin::platform
