/*
 * Checks how monitor lines are built: each byte as "0x" plus two upper-case hex digits, a "Tx: "
 * or "Rx: " prefix chosen by the frame's direction, and a minute:second.hundredth stamp.
 */
#include <gtest/gtest.h>

#include "diagnostics/LogLine.h"

namespace kv8::diagnostics {
namespace {

TEST(FormatHexByteTest, UpperCaseDigitsHighFirst) {
  struct Case {
    uint8_t byte;
    const char* text;
  };
  const Case cases[] = {{0x00, "0x00"}, {0x09, "0x09"}, {0xA0, "0xA0"},
                        {0x2A, "0x2A"}, {0xC1, "0xC1"}, {0xFF, "0xFF"}};
  for (const Case& c : cases)
    EXPECT_EQ(FormatHexByte(c.byte), c.text) << int{c.byte};
}

TEST(ComposeLogLineTest, ControlWordWriteAndEcho) {
  link::Frame frame;
  const uint8_t bytes[] = {0x01, 0x06, 0x00, 0x2A, 0x00, 0x04, 0xA9, 0xC1};
  std::copy(std::begin(bytes), std::end(bytes), frame.bytes.begin());
  frame.length = 8;
  EXPECT_EQ(ComposeLogLine(link::kRequestSent, frame),
            "Tx: 0x01 0x06 0x00 0x2A 0x00 0x04 0xA9 0xC1 ");
  EXPECT_EQ(ComposeLogLine(link::kReplyReceived, frame),
            "Rx: 0x01 0x06 0x00 0x2A 0x00 0x04 0xA9 0xC1 ");
}

// Each line is the 4-character prefix plus 5 characters per byte ("0xFF "). A 95-byte frame
// therefore gives 4 + 475 = 479 characters. The same holds up to the full buffer.
TEST(ComposeLogLineTest, LongestFramesAreNotCut) {
  // The reply to the 45-register parameter read has 95 bytes; the buffers hold 256.
  for (uint32_t length : {95u, link::kFrameBytes}) {
    link::Frame frame;
    frame.bytes.fill(0xFF);
    frame.length = length;
    const std::string line = ComposeLogLine(link::kReplyReceived, frame);
    EXPECT_EQ(line.size(), 4 + 5 * length);
    EXPECT_EQ(line.substr(line.size() - 5), "0xFF ");
  }
}

// The three fields are minute, second and hundredth. Each is padded to two digits, and the stamp
// ends in a space.
TEST(FormatTimeStampTest, MinuteSecondHundredth) {
  EXPECT_EQ(FormatTimeStamp({0, 0, 0}), "00:00.00 ");
  EXPECT_EQ(FormatTimeStamp({7, 5, 9}), "07:05.09 ");
  EXPECT_EQ(FormatTimeStamp({59, 59, 99}), "59:59.99 ");
}

}  // namespace
}  // namespace kv8::diagnostics
