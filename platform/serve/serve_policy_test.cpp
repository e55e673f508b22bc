#include "serve_policy.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform {
namespace {

struct PolicyCase {
  const char* policy;
  const char* served;
};

class ServedPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(ServedPolicy, FramesAlsoAdmitThePagesOwnOrigin) {
  EXPECT_EQ(servedContentSecurityPolicy(GetParam().policy), GetParam().served);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServedPolicy,
    ::testing::Values(
        PolicyCase{"default-src 'self'; frame-src asset: http://asset.localhost; object-src 'none'",
                   "default-src 'self'; frame-src 'self' asset: http://asset.localhost; object-src 'none'"},
        PolicyCase{"img-src 'self'; frame-src asset:", "img-src 'self'; frame-src 'self' asset:"},
        PolicyCase{"frame-src 'self' asset:", "frame-src 'self' asset:"},
        PolicyCase{"child-frame-src x; frame-src y", "child-frame-src x; frame-src 'self' y"},
        PolicyCase{"default-src 'self'", "default-src 'self'"}));

}  // namespace
}  // namespace verdalin::platform
