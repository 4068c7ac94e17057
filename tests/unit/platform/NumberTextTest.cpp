/*
 * Checks the number parsers on edge cases. A leading minus is the only sign allowed, hex needs
 * digits after 0x, and whitespace, exponents and trailing characters are refused. Values past
 * int64 or past given bounds yield no value rather than a wrapped one.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

namespace kv8::platform {
namespace {

TEST(NumberText, DecimalOrHexWithAnOptionalSignAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"1500", 1500},
      {"-2", -2},
      {"0x424F", 0x424F},
      {"0X1f", 0x1F},
      {"-0x10", -16},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"0x", {}},
      {"0x-5", {}},
      {"0x+5", {}},
      {"--5", {}},
      {"12a", {}},
      {"", {}},
      {"-", {}},
      {"+5", {}},
      {" 5", {}},
      {"5 ", {}},
      {"1e3", {}},
      {"9223372036854775808", {}},
      {"-9223372036854775809", {}},
      {"99999999999999999999", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseNumberText(c.text), c.value) << c.text;
  }
}

TEST(NumberText, OutOfRangeIsRefusedNotWrapped) {
  // Bounds are inclusive: 65535 is the upper bound itself, and 0x10000 is one past it.
  EXPECT_EQ(ParseNumberText("65535", 0, 0xFFFF), 65535);
  EXPECT_EQ(ParseNumberText("0x10000", 0, 0xFFFF), std::nullopt);
  EXPECT_EQ(ParseNumberText("-1", 0, 0xFFFF), std::nullopt);
  EXPECT_EQ(ParseUnsignedNumberText("0xFFFFFFFFFFFFFFFF"), UINT64_MAX);
  EXPECT_EQ(ParseUnsignedNumberText("248", 247), std::nullopt);
  // The unsigned parser refuses any minus sign, even on zero.
  EXPECT_EQ(ParseUnsignedNumberText("-0"), std::nullopt);
}

}  // namespace
}  // namespace kv8::platform
