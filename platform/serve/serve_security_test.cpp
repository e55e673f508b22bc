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

struct HeadCase {
  const char* name;
  RequestHead head;
  /// 0 when the request may go on.
  int status;
};

class ServeRefusal : public ::testing::TestWithParam<HeadCase> {};

TEST_P(ServeRefusal, IsJudgedFromTheHeadAlone) {
  ServeGuard guard(4321, "secret");
  auto refused = guard.refusal(GetParam().head);
  EXPECT_EQ(refused ? refused->status : 0, GetParam().status);
}

constexpr const char* kHost = "127.0.0.1:4321";
constexpr const char* kToken = "Bearer secret";

INSTANTIATE_TEST_SUITE_P(
    Requests, ServeRefusal,
    ::testing::Values(
        HeadCase{"page", {"GET", "/", kHost, "", "", "", "", false}, 0},
        HeadCase{"pageFromAForeignOrigin", {"GET", "/", kHost, "http://evil.example", "", "", "", false}, 403},
        HeadCase{"call", {"POST", "/ipc/query", kHost, "", kToken, "", "120", false}, 0},
        HeadCase{"callWithoutToken", {"POST", "/ipc/query", kHost, "", "", "", "120", false}, 403},
        HeadCase{"hugeCallWithoutToken", {"POST", "/ipc/query", kHost, "", "", "", "1073741824", false}, 403},
        HeadCase{"callWithAWrongToken", {"POST", "/ipc/query", kHost, "", "Bearer secreT", "", "2", false}, 403},
        HeadCase{"testHookWithoutToken", {"POST", "/test/dialog-answers", kHost, "", "", "", "2", false}, 403},
        HeadCase{"bodyToAPageAddressWithoutToken", {"POST", "/index.html", kHost, "", "", "", "1073741824", false}, 403},
        HeadCase{"emptyPostToAPageAddress", {"POST", "/index.html", kHost, "", "", "", "0", false}, 0},
        HeadCase{"bodyOnAGetWithoutToken", {"GET", "/", kHost, "", "", "", "10", false}, 403},
        HeadCase{"postWithoutLengthOrToken", {"POST", "/x", kHost, "", "", "", "", false}, 403},
        HeadCase{"postWithoutLength", {"POST", "/ipc/query", kHost, "", kToken, "", "", false}, 411},
        HeadCase{"chunkedWithoutToken", {"POST", "/ipc/query", kHost, "", "", "", "", true}, 403},
        HeadCase{"chunked", {"POST", "/ipc/query", kHost, "", kToken, "", "", true}, 411},
        HeadCase{"largestBody", {"POST", "/ipc/write", kHost, "", kToken, "", "268435456", false}, 0},
        HeadCase{"oneByteTooMany", {"POST", "/ipc/write", kHost, "", kToken, "", "268435457", false}, 413},
        HeadCase{"lengthBeyondAnyNumber", {"POST", "/ipc/write", kHost, "", kToken, "", "99999999999999999999999", false}, 413},
        HeadCase{"lengthNotANumber", {"POST", "/ipc/write", kHost, "", kToken, "", "12x", false}, 400},
        HeadCase{"asset", {"GET", "/asset", kHost, "", "", "secret", "", false}, 0},
        HeadCase{"assetWithoutToken", {"GET", "/asset", kHost, "", "", "", "", false}, 403},
        HeadCase{"assetWithTheHeaderOnly", {"GET", "/asset", kHost, "", kToken, "", "", false}, 403}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace verdalin::platform
