/*
 * Checks that two ways of writing a float as text, ShortestFloatText and CLibraryFloatText, agree
 * character for character, and that reading the text gives the same float back. A table pins known
 * texts, a pseudo-random sweep compares the two writers over many bit patterns, and a last test
 * lists texts that both parsers must refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/math/bit_cast.h"
#include "engine/math/float_text.h"

namespace bs {
namespace {

struct FloatTextCase {
  float value;
  const char* text;
};

class FloatTexts : public testing::TestWithParam<FloatTextCase> {};

// The value read back is compared by its bits, because 0.0f == -0.0f is true and a lost minus sign
// would go unnoticed.
TEST_P(FloatTexts, ShortestTextInThePlainOrExponentFormWhicheverIsShorter) {
  EXPECT_EQ(ShortestFloatText(GetParam().value), GetParam().text);
  EXPECT_EQ(CLibraryFloatText(GetParam().value), GetParam().text);
  const std::optional<float> back = CLibraryParseFloat(GetParam().text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(BitCast<std::uint32_t>(*back), BitCast<std::uint32_t>(GetParam().value));
}

// 1e10 is written "1e+10", 5 characters against 11 for the plain digits. For 0.001 both forms take
// 5 characters, and the plain one wins the tie. The table also holds the largest finite float,
// 3.4028235e+38, and the smallest one above zero, 1e-45.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatTexts,
    testing::Values(FloatTextCase{0.0f, "0"}, FloatTextCase{-0.0f, "-0"},
                    FloatTextCase{0.1f, "0.1"}, FloatTextCase{6.5f, "6.5"},
                    FloatTextCase{-2.5f, "-2.5"}, FloatTextCase{20.0f, "20"},
                    FloatTextCase{100.0f, "100"}, FloatTextCase{123456.0f, "123456"},
                    FloatTextCase{1e10f, "1e+10"}, FloatTextCase{1.5e10f, "1.5e+10"},
                    FloatTextCase{1e-5f, "1e-05"}, FloatTextCase{0.001f, "0.001"},
                    FloatTextCase{16777216.0f, "16777216"},
                    FloatTextCase{3.4028235e38f, "3.4028235e+38"}, FloatTextCase{1e-45f, "1e-45"},
                    FloatTextCase{0.3f, "0.3"}, FloatTextCase{1.0f / 3.0f, "0.33333334"}));

// The web build writes its floats through the C library; every float a player's progress can
// hold must come out as the desktop writes it, or a value would change its text on the way.
TEST(FloatText, TheCLibraryWritesAndReadsEveryKindOfFloatAsTheStandardLibraryDoes) {
  // Start of a xorshift generator. It must not be zero, since shifts and xors of zero stay zero.
  // Being fixed, it gives the same sequence on each run, so a failure can be repeated from the
  // bits it prints.
  std::uint32_t bits = 0x2545F491u;
  for (int i = 0; i < 200000; ++i) {
    bits ^= bits << 13;
    bits ^= bits >> 17;
    bits ^= bits << 5;
    const float value = BitCast<float>(bits);
    // Bit patterns for infinities and NaN turn up in the sweep as well; they are left out because
    // this test covers finite values.
    if (!std::isfinite(value)) continue;
    const std::string text = ShortestFloatText(value);
    ASSERT_EQ(CLibraryFloatText(value), text) << "bits " << std::hex << bits;
    const std::optional<float> back = CLibraryParseFloat(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(BitCast<std::uint32_t>(*back), bits) << text;
  }
}

TEST(FloatText, TextThatIsNotOneWholeFloatReadsAsNothing) {
  // C's strtof by itself would skip the leading space, take the plus sign and the hexadecimal
  // forms, and stop quietly before trailing characters, so the C library reader has to refuse
  // these explicitly.
  for (const char* text : {"", " 1", "1 ", "+1", "0x10", "-0x1p3", "1.5f", "abc", "--1", "1e"}) {
    EXPECT_EQ(ParseFloatText(text), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(CLibraryParseFloat(text), std::nullopt) << '"' << text << '"';
  }
  // Numbers too large or too small for a float read as nothing, not as infinity or zero.
  EXPECT_EQ(CLibraryParseFloat("1e60"), std::nullopt);
  EXPECT_EQ(CLibraryParseFloat("1e-60"), std::nullopt);
  EXPECT_EQ(ParseFloatText("1e-60"), std::nullopt);
  EXPECT_EQ(ParseFloatText("1e60"), std::nullopt);
  EXPECT_EQ(CLibraryParseFloat(".5"), 0.5f);
  EXPECT_EQ(ParseFloatText(".5"), 0.5f);
}

}  // namespace
}  // namespace bs
