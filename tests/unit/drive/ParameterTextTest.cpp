/*
 * Tests CheckNumericText. It returns 0 for text that is digits after at most one leading minus,
 * including empty text and a bare minus. It returns -1 for any other character or for text too
 * long for its work buffer.
 */
#include "drive/ParameterText.h"

#include <gtest/gtest.h>

#include <string>

namespace kv8::drive {
namespace {

struct TextCase {
  std::string text;
  int32_t result;
};

TEST(CheckNumericText, DigitsAfterAnOptionalLeadingMinus) {
  // The last case holds a NUL between two digits, so the text is three bytes and must be judged on
  // its full length, not only up to the NUL.
  const TextCase kCases[] = {
      {"1500", 0},
      {"-15", 0},
      {"0", 0},
      {"", 0},   // passes; the conversion refuses it visibly
      {"-", 0},  // likewise
      {"-15x", -1},
      {"1-5", -1},
      {"--5", -1},
      {"+5", -1},
      {" 12", -1},
      {"12 ", -1},
      {"1.5", -1},
      {"1,5", -1},
      {"0x10", -1},
      {"\xC2\xB2", -1},  // a superscript two is no digit
      {std::string("1\0"
                   "2",
                   3),
       -1},
  };
  for (const TextCase& c : kCases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(CheckNumericText(c.text), c.result);
  }
}

TEST(CheckNumericText, TextBeyondTheWorkBufferIsRefused) {
  // 99 characters and the terminator fill the 100-byte buffer.
  const TextCase kCases[] = {
      {std::string(99, '7'), 0},       {std::string(100, '7'), -1},
      {"-" + std::string(98, '7'), 0}, {"-" + std::string(99, '7'), -1},
      {std::string(100000, '1'), -1},
  };
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " characters");
    EXPECT_EQ(CheckNumericText(c.text), c.result);
  }
}

}  // namespace
}  // namespace kv8::drive
