#include "window_rules.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform::gtk {
namespace {

struct UrlCase {
  const char* url;
  bool popout;
};

class PopoutRequest : public testing::TestWithParam<UrlCase> {};

TEST_P(PopoutRequest, AcceptsOnlyThePopoutPageOfOurOrigin) {
  EXPECT_EQ(isPopoutRequest(GetParam().url), GetParam().popout) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Urls, PopoutRequest,
                         testing::Values(UrlCase{"verdalin://localhost/popout.html", true},
                                         UrlCase{"http://verdalin.localhost/popout.html", true},
                                         UrlCase{"https://verdalin.localhost/popout.html", true},
                                         UrlCase{"verdalin://localhost/popout.html?group=3", true},
                                         UrlCase{"verdalin://localhost/popout.html#panel", true},
                                         UrlCase{"http://verdalin.localhost:8080/popout.html", true},
                                         UrlCase{"http://user@verdalin.localhost/popout.html", true},
                                         UrlCase{"verdalin://localhost/popout.html/", false},
                                         UrlCase{"verdalin://localhost/Popout.html", false},
                                         UrlCase{"verdalin://localhost/popout.htm", false},
                                         UrlCase{"verdalin://localhost/popout", false},
                                         UrlCase{"verdalin://localhost/index.html", false},
                                         UrlCase{"verdalin://localhost/sub/popout.html", false},
                                         UrlCase{"verdalin://example.com/popout.html", false},
                                         UrlCase{"http://localhost/popout.html", false},
                                         UrlCase{"https://evil.example/popout.html", false},
                                         UrlCase{"http://verdalin.localhost.evil.example/popout.html", false},
                                         UrlCase{"http://xverdalin.localhost/popout.html", false},
                                         UrlCase{"asset://localhost/popout.html", false},
                                         UrlCase{"ftp://verdalin.localhost/popout.html", false},
                                         UrlCase{"about:blank", false},
                                         UrlCase{"/popout.html", false},
                                         UrlCase{"", false}));

struct LabelCase {
  const char* label;
  bool popout;
};

class PopoutLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(PopoutLabel, IsAPopoutExactlyWhenItsFirstSevenCharactersAreThePrefix) {
  EXPECT_EQ(isPopoutLabel(GetParam().label), GetParam().popout) << GetParam().label;
  EXPECT_EQ(track_window_state(GetParam().label), !GetParam().popout) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(Labels, PopoutLabel,
                         testing::Values(LabelCase{"popout-0", true}, LabelCase{"popout-17", true},
                                         LabelCase{"popout-", true}, LabelCase{"popout", false},
                                         LabelCase{"popou", false}, LabelCase{"main", false},
                                         LabelCase{"Popout-1", false}, LabelCase{"xpopout-1", false},
                                         LabelCase{"", false}));

TEST(PopoutLabelNumber, IsTheDecimalNumber) {
  EXPECT_EQ(popoutLabel(0), "popout-0");
  EXPECT_EQ(popoutLabel(18446744073709551615ULL), "popout-18446744073709551615");
}

struct OriginCase {
  const char* url;
  bool own;
};

class AppOrigin : public testing::TestWithParam<OriginCase> {};

TEST_P(AppOrigin, IsOurSchemeOnLocalhostOnly) { EXPECT_EQ(isAppOrigin(GetParam().url), GetParam().own) << GetParam().url; }

INSTANTIATE_TEST_SUITE_P(Urls, AppOrigin,
                         testing::Values(OriginCase{"verdalin://localhost/", true},
                                         OriginCase{"verdalin://localhost/popout.html", true},
                                         OriginCase{"verdalin://other/", false},
                                         OriginCase{"https://verdalin.localhost/", false},
                                         OriginCase{"asset://localhost/x", false}, OriginCase{"about:blank", false}));

}  // namespace
}  // namespace verdalin::platform::gtk
