/*
 * Checks the text helpers of the encoder test view. The tests cover count values shown as decimal
 * with padded hex, error words as fixed-width hex, the highest failing sensor, twelve-column bit
 * rows and the sensor headings above them. Each test is a table of inputs and the exact string
 * expected, so any change in spacing, case or width fails here.
 */
#include <gtest/gtest.h>

#include "diagnostics/EncoderTestText.h"

namespace kv8::diagnostics {
namespace {

// The decimal part reads the value as a signed 32-bit number only when signed32 is set. The hex
// part is padded to at least hexDigits and is never cut when the value is wider. A hexDigits of 0
// leaves the hex out.
TEST(CountTextTest, SignedDecimalAndPaddedUpperCaseHex) {
  struct Case {
    uint32_t value;
    bool signed32;
    int hexDigits;
    const char* text;
  };
  const Case cases[] = {
      {0xFFFFFFFF, true, 7, "-1 (0xFFFFFFFF)"},  // top bit set: eight digits
      {100, true, 7, "100 (0x0000064)"},
      {0, true, 3, "0 (0x000)"},
      {0x0ABC, true, 3, "2748 (0xABC)"},
      {0x12345, true, 3, "74565 (0x12345)"},  // wider than the minimum: not cut
      {0x80000000, true, 4, "-2147483648 (0x80000000)"},
      {0x0FFFFFFF, true, 7, "268435455 (0xFFFFFFF)"},
      {0xFFFF, false, 4, "65535 (0xFFFF)"},  // a 16-bit field is never negative
      {300, false, 0, "300"},                // NumGiriEncoder: decimal only
  };
  for (const Case& c : cases)
    EXPECT_EQ(CountText(c.value, c.signed32, c.hexDigits), c.text) << c.value;
}

// The sensor number is the highest set bit among bits 0 to 23, plus one. For 0xABCDEF12, the low
// 24 bits are 0xCDEF12, whose bit 23 is set, so the result is 24. A word with none of those bits
// set gives 0.
TEST(ErrorBitsTest, HexTextAndHighestSensor) {
  struct Case {
    uint32_t bits;
    const char* text;
    int sensor;
  };
  // Bits 0 and 2: the highest wins. Bit 24 names no sensor.
  const Case cases[] = {
      {0, "0x00000000", 0},           {0x00000005, "0x00000005", 3}, {0x01000000, "0x01000000", 0},
      {0xFF800000, "0xFF800000", 24}, {0x00000001, "0x00000001", 1}, {0xABCDEF12, "0xABCDEF12", 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorBitsText(c.bits), c.text);
    EXPECT_EQ(ProblemSensor(c.bits), c.sensor) << c.text;
  }
  // The sensor number is appended to the prefix as given, with no padding or space.
  EXPECT_EQ(ProblemText("Possibile problema su M", 3), "Possibile problema su M3");
}

// The second argument is the bit shown first; the row runs down through the eleven bits below it.
// Bit 23 leads the first row and bit 11 leads the second.
TEST(BitRowTest, TwelveDigitsEachFollowedByATab) {
  const uint32_t bits = 1u << 23 | 1u;
  EXPECT_EQ(BitRowText(bits, 23), "1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t");
  EXPECT_EQ(BitRowText(bits, 11), "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t");
  // Bits above 23 do not reach the rows.
  EXPECT_EQ(BitRowText(0xFF000000, 23), "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t");
  EXPECT_EQ(BitRowText(0x00000FFF, 11), "1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t");
}

// Names count down from the given number and are padded to two digits.
TEST(SensorHeadingTest, TwoDigitNamesJoinedByTabsWithoutTrailingTab) {
  EXPECT_EQ(SensorHeadingText(24), "M24\tM23\tM22\tM21\tM20\tM19\tM18\tM17\tM16\tM15\tM14\tM13");
  EXPECT_EQ(SensorHeadingText(12), "M12\tM11\tM10\tM09\tM08\tM07\tM06\tM05\tM04\tM03\tM02\tM01");
}

}  // namespace
}  // namespace kv8::diagnostics
