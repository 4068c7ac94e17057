/*
 * Checks StrToInt. It accepts an optional sign, then decimal digits with any number of leading
 * zeros, within the signed 32-bit range. Any other text throws a ConversionError that carries the
 * text and a fixed message.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/Conversion.h"

namespace kv8::forms {
namespace {

struct Accepted {
  std::string text;
  int32_t value;
};

TEST(StrToInt, AcceptsDecimalWithOptionalSignOverTheWhole32BitRange) {
  const Accepted cases[] = {
      {"0", 0},
      {"1", 1},
      {"300", 300},
      {"-15", -15},
      {"+7", 7},
      {"-0", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"00000000000000000000042", 42},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
}

TEST(StrToInt, RefusesEverythingElseWithThePlatformMessage) {
  // Spaces, tabs, hex and exponent forms, stray signs and values one past either end of the range,
  // such as 2147483648, are all refused.
  const std::string cases[] = {
      "",
      "-",
      "+",
      " 1",
      "1 ",
      "1-5",
      "-15x",
      "12.5",
      "0x10",
      "$10",
      "2147483648",
      "-2147483649",
      "99999999999999999999",
      "--1",
      "1e3",
      "1\t",
      "\xc2\xb0",
  };
  for (const auto& text : cases) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), "'" + text + "' is not a valid integer value");
      EXPECT_EQ(error.Text(), text);
    }
  }
}

}  // namespace
}  // namespace kv8::forms
