/*
 * Runs one table of strings through utf8::ToUpper, covering Latin, Greek and Cyrillic letters as
 * well as invalid bytes. Markup gets no special treatment: tag names are capitalised along with
 * the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/utf8.h"

namespace bs {
namespace {

struct UpperCase {
  const char* text;
  const char* upper;
};

class Capitals : public ::testing::TestWithParam<UpperCase> {};

TEST_P(Capitals, EveryAlphabetsLettersTurnToCapitals) {
  EXPECT_EQ(utf8::ToUpper(GetParam().text), GetParam().upper);
}

// The literals with broken bytes are split in two because a hex escape would otherwise take the
// following b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Alphabets, Capitals,
    ::testing::Values(UpperCase{"kapetan kuka 786", "KAPETAN KUKA 786"},
                      UpperCase{"šime čađo", "ŠIME ČAĐO"}, UpperCase{"σοφία", "ΣΟΦΊΑ"},
                      UpperCase{"жук и ёж", "ЖУК И ЁЖ"},
                      UpperCase{"<color=darkblue>élan> </color>", "<COLOR=DARKBLUE>ÉLAN> </COLOR>"},
                      // One character for one: no letter grows into two.
                      UpperCase{"straße", "STRAßE"},
                      // Broken bytes pass through untouched around the letters.
                      UpperCase{"a\xff"
                                "b\xc3",
                                "A\xff"
                                "B\xc3"},
                      UpperCase{"", ""}));

}  // namespace
}  // namespace bs
