/*
 * Checks the text helpers that turn measured values into label captions. There are five helpers:
 * one decimal followed by a space and the unit, duty followed by a literal percent sign, torque
 * right-aligned in four characters before "mNm", switch words as "0x" and four upper-case hex
 * digits, and whole degrees Celsius. Every test compares exact strings, so any change of width,
 * rounding or separator shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "operation/DisplayFormats.h"

namespace kv8::operation {
namespace {

TEST(DisplayFormatsTest, FixedOneDecimalHasAtLeastTwoCharactersBeforeItsUnit) {
  struct Case {
    double value;
    const char* unit;
    const char* text;
  };
  // -2.25 shows as -2.2, not -2.3, so a tie is not rounded away from zero. 1e30 prints every digit
  // of the double in fixed notation, with no exponent and no width limit.
  const Case cases[] = {
      {0.0, "V", "0.0 V"},
      {24.0, "V", "24.0 V"},
      {31.4, "W", "31.4 W"},
      {0.6666, "A", "0.7 A"},
      {0.4444, "A", "0.4 A"},
      {-2.25, "W", "-2.2 W"},
      {1e30, "W", "1000000000000000019884624838656.0 W"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedOneDecimal(c.value, c.unit), c.text) << c.value;
  }
}

TEST(DisplayFormatsTest, DutyEndsInALiteralPercentSign) {
  EXPECT_EQ(DutyPercentText(0.0), "0.0 %");
  EXPECT_EQ(DutyPercentText(100.0), "100.0 %");
  EXPECT_EQ(DutyPercentText(29.7), "29.7 %");
}

TEST(DisplayFormatsTest, TorqueIsRightAlignedInFourCharacters) {
  EXPECT_EQ(TorqueText(9), "   9 mNm");
  EXPECT_EQ(TorqueText(-5), "  -5 mNm");
  EXPECT_EQ(TorqueText(3932), "3932 mNm");
  // A value wider than four characters is printed whole, not cut to the field.
  EXPECT_EQ(TorqueText(123456), "123456 mNm");
}

TEST(DisplayFormatsTest, SwitchesInFourUpperCaseHexDigitsAndTemperaturesInDegrees) {
  EXPECT_EQ(SwitchText(10), "0x000A");
  EXPECT_EQ(SwitchText(0xBEEF), "0xBEEF");
  EXPECT_EQ(TemperatureText(25), "25 °C");
  EXPECT_EQ(TemperatureText(-1), "-1 °C");
}

}  // namespace
}  // namespace kv8::operation
