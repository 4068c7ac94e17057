/*
 * Checks JsonString, which quotes text for JSON, and JsonLine, whose chained Add and AddFixed
 * calls build a one-line object with fields in the order added. The cases cover escapes, bytes
 * that are not UTF-8, integers, decimals, and NaN or infinity written as null.
 */
#include "tools/JsonLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kv8::tools {
namespace {

TEST(JsonStringTest, EscapesWhatJsonCannotCarryAsItStands) {
  struct Case {
    std::string text;
    std::string json;
  };
  // Valid UTF-8 passes through as it is; in these cases each invalid byte becomes one UTF-8
  // replacement character, so the two-byte overlong form gives two and the three surrogate bytes
  // give three.
  const std::vector<Case> cases = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\drive", "\"C:\\\\drive\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x1b[K\x7f", "\"\\u001B[K\\u007F\""},
      {"°C", "\"°C\""},                                              // UTF-8 stays as it is
      {"\xF0\x9F\x94\xA7", "\"\xF0\x9F\x94\xA7\""},                  // four bytes
      {"bad\xFFname", "\"bad\xEF\xBF\xBDname\""},                    // not UTF-8
      {"cut\xC3", "\"cut\xEF\xBF\xBD\""},                            // a sequence cut short
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an overlong '/'
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
  }
}

TEST(JsonLineTest, FieldsInTheOrderAdded) {
  EXPECT_EQ(JsonLine().Text(), "{}");
  // The int64_t overload carries -2147483648 as written, and keys are escaped the same way as
  // string values.
  EXPECT_EQ(JsonLine()
                .Add("event", "node")
                .Add("node", 5)
                .Add("found", true)
                .Add("big", int64_t{-2147483648})
                .Add("key \"q\"", false)
                .Text(),
            "{\"event\":\"node\",\"node\":5,\"found\":true,\"big\":-2147483648,"
            "\"key \\\"q\\\"\":false}");
}

TEST(JsonLineTest, NumbersAreValidJson) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.1F widened to double is not exactly 0.1, yet the expected text is "0.1", and likewise
  // "24.3".
  const std::vector<Case> cases = {
      {0.0, "0"},
      {-17.0, "-17"},
      {2147483647.0, "2147483647"},  // a position, exactly
      {static_cast<double>(0.1F), "0.1"},
      {static_cast<double>(24.3F), "24.3"},
      {-0.5, "-0.5"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonLine().Add("v", c.value).Text(), std::string("{\"v\":") + c.text + "}")
        << c.value;
  }
}

TEST(JsonLineTest, FixedDecimalsKeepMillisecondsOfLongRuns) {
  // AddFixed rounds to the given decimals, 86400.1234 with 3 giving 86400.123, and keeps trailing
  // zeros as in 0.000.
  EXPECT_EQ(JsonLine().AddFixed("s", 86400.1234, 3).Text(), "{\"s\":86400.123}");
  EXPECT_EQ(JsonLine().AddFixed("s", 0.0, 3).Text(), "{\"s\":0.000}");
  EXPECT_EQ(JsonLine().AddFixed("s", std::nan(""), 3).Text(), "{\"s\":null}");
}

}  // namespace
}  // namespace kv8::tools
