/*
 * Checks JudgeShape, which sorts a reply frame, read against the request frame it follows, into
 * the request's answer, an exception to it, or a foreign frame. Each row of one table pairs a
 * request with a reply. The rules they pin down: the address byte is not compared, and a read's
 * byte count must match the quantity asked and the reply's length. An exception counts only for
 * the request's own function code. A write echo must repeat the register and value, or the first
 * register and quantity. With no request written, every reply is foreign.
 */
#include "link/ReplyShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace kv8::link {
namespace {

// The CRC is judged before the shape; these frames carry two dummy CRC bytes.
Frame Bytes(std::initializer_list<uint8_t> bytes) {
  // Copies the listed bytes into the frame's fixed buffer and sets the length. The length bounds
  // the frame, which is why the row with a byte missing is judged differently.
  Frame frame;
  std::copy(bytes.begin(), bytes.end(), frame.bytes.begin());
  frame.length = static_cast<uint32_t>(bytes.size());
  return frame;
}

TEST(ReplyShapeTest, EachReplyIsJudgedAgainstTheRequestItFollows) {
  struct Case {
    const char* name;
    Frame request;
    Frame reply;
    ReplyShape shape;
  };
  // node 1, FC 03, 2 registers from 0; FC 06 of 0x0004 to 42; FC 16 of 2 registers to 43
  const Frame read = Bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B});
  const Frame write = Bytes({0x01, 0x06, 0x00, 0x2A, 0x00, 0x04, 0xA9, 0xC1});
  // Thirteen bytes: header up to byte count 0x04, then four data bytes and two CRC bytes, all
  // zero. An echo matches it only on function, first register and quantity.
  const Frame writeTwo = Bytes({0x01, 0x10, 0x00, 0x2B, 0x00, 0x02, 0x04, 0, 0, 0, 0, 0, 0});
  // Worked example: the read asks for 2 registers, so its answer has byte count 4 and is 3 + 4 + 2
  // = 9 bytes long. Byte count 6, or an 8-byte frame, makes the reply foreign.
  const Case cases[] = {
      {"read answer", read, Bytes({0x01, 0x03, 0x04, 0, 1, 0, 2, 0, 0}), ReplyShape::Answer},
      {"read answer from another address", read, Bytes({0x07, 0x03, 0x04, 0, 1, 0, 2, 0, 0}),
       ReplyShape::Answer},
      {"byte count of another read", read, Bytes({0x01, 0x03, 0x06, 0, 1, 0, 2, 0, 0}),
       ReplyShape::Foreign},
      {"byte count not the reply's length", read, Bytes({0x01, 0x03, 0x04, 0, 1, 0, 2, 0}),
       ReplyShape::Foreign},
      {"another function code", read, Bytes({0x01, 0x04, 0x04, 0, 1, 0, 2, 0, 0}),
       ReplyShape::Foreign},
      {"exception to the request", read, Bytes({0x01, 0x83, 0x02, 0, 0}), ReplyShape::Exception},
      {"exception to another function", read, Bytes({0x01, 0x84, 0x02, 0, 0}), ReplyShape::Foreign},
      {"write echo", write, Bytes({0x01, 0x06, 0x00, 0x2A, 0x00, 0x04, 0, 0}), ReplyShape::Answer},
      {"echo of another register", write, Bytes({0x01, 0x06, 0x00, 0x29, 0x00, 0x04, 0, 0}),
       ReplyShape::Foreign},
      {"echo of another value", write, Bytes({0x01, 0x06, 0x00, 0x2A, 0x00, 0x05, 0, 0}),
       ReplyShape::Foreign},
      {"multiple write echo", writeTwo, Bytes({0x01, 0x10, 0x00, 0x2B, 0x00, 0x02, 0, 0}),
       ReplyShape::Answer},
      {"echo of another quantity", writeTwo, Bytes({0x01, 0x10, 0x00, 0x2B, 0x00, 0x01, 0, 0}),
       ReplyShape::Foreign},
      {"no request written", Frame{}, Bytes({0x01, 0x03, 0x04, 0, 1, 0, 2, 0, 0}),
       ReplyShape::Foreign},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeShape(c.request, c.reply), c.shape) << c.name;
  }
}

}  // namespace
}  // namespace kv8::link
