#include "platform/serve/serve_security.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform {
namespace {

struct OriginCase {
  const char* name;
  const char* host;
  const char* origin;
  bool allowed;
};

class ServeOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(ServeOrigin, OnlyThisServerIsHostAndOrigin) {
  ServeGuard guard(4321, "secret");
  EXPECT_EQ(guard.originAllowed(GetParam().host, GetParam().origin), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ServeOrigin,
    ::testing::Values(OriginCase{"loopbackNoOrigin", "127.0.0.1:4321", "", true},
                      OriginCase{"localhostSameOrigin", "localhost:4321", "http://localhost:4321", true},
                      OriginCase{"loopbackSameOrigin", "127.0.0.1:4321", "http://127.0.0.1:4321", true},
                      OriginCase{"foreignOrigin", "127.0.0.1:4321", "http://evil.example", false},
                      OriginCase{"otherPortOrigin", "127.0.0.1:4321", "http://127.0.0.1:4322", false},
                      OriginCase{"reboundHost", "evil.example:4321", "", false},
                      OriginCase{"hostWithoutPort", "127.0.0.1", "", false},
                      OriginCase{"httpsOrigin", "127.0.0.1:4321", "https://127.0.0.1:4321", false}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(ServeToken, OnlyTheExactBearerTokenPasses) {
  ServeGuard guard(1, "secret");
  EXPECT_TRUE(guard.tokenAllowed("Bearer secret"));
  for (const char* header : {"", "Bearer", "Bearer ", "Bearer secreT", "Bearer secret2", "bearer secret", "secret"})
    EXPECT_FALSE(guard.tokenAllowed(header)) << header;
}

}  // namespace
}  // namespace verdalin::platform
