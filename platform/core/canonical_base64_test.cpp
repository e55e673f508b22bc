/*
 * Runs decodeCanonicalBase64 over a table of texts, each paired with the bytes it must give or the
 * exact error it must answer; one parameterised body serves both outcomes.
 */
#include "canonical_base64.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform {
namespace {

struct DecodeCase {
  std::string text;
  // The decoded bytes when `decodes` is true, otherwise the complete error text.
  std::string bytesOrError;
  bool decodes;
};

class CanonicalBase64Test : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CanonicalBase64Test, DecodesOrSaysWhyNot) {
  auto decoded = decodeCanonicalBase64(GetParam().text);
  // Ends the test on a mismatch, so the lines below compare the side of the result that the case
  // describes.
  ASSERT_EQ(decoded.has_value(), GetParam().decodes) << (decoded ? "decoded" : decoded.error());
  if (decoded) EXPECT_EQ(std::string(decoded->begin(), decoded->end()), GetParam().bytesOrError);
  else EXPECT_EQ(decoded.error(), GetParam().bytesOrError);
}

// In "aGl=" the last symbol "l" is 37, whose low two bits are 01 and reach no byte, so it is
// refused; "R" in "aR==" is 17 and fails on its low four bits. "a=Gk" blames the "=" because "G"
// is a valid symbol.
INSTANTIATE_TEST_SUITE_P(Texts, CanonicalBase64Test,
                         ::testing::Values(DecodeCase{"", "", true}, DecodeCase{"aGk=", "hi", true},
                                           DecodeCase{"aGk/", std::string("hi?"), true},
                                           DecodeCase{"AAE=", std::string("\0\1", 2), true},
                                           DecodeCase{"aGk", "Invalid padding", false},
                                           DecodeCase{"aGk==", "Invalid padding", false},
                                           DecodeCase{"aGk=\n", "Invalid symbol 10, offset 4.", false},
                                           DecodeCase{"aG k", "Invalid symbol 32, offset 2.", false},
                                           DecodeCase{"a=Gk", "Invalid symbol 61, offset 1.", false},
                                           DecodeCase{"aG=\xff", "Invalid symbol 255, offset 3.", false},
                                           DecodeCase{"\xc3\xa9" "AA", "Invalid symbol 195, offset 0.", false},
                                           DecodeCase{"aGkhA", "Invalid input length: 5", false},
                                           DecodeCase{"aGl=", "Invalid last symbol 108, offset 2.", false},
                                           DecodeCase{"aR==", "Invalid last symbol 82, offset 1.", false}));

}  // namespace
}  // namespace verdalin::platform
