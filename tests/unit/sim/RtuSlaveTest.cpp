/*
 * Checks AnswerFrame, which takes one received frame, a node address and a DriveModel. It returns
 * nothing when the frame is for another node, has a bad CRC or is too short. It returns an empty
 * reply for a broadcast. Otherwise it returns a reply frame: register data, an echo of a write, or
 * an exception. An extra flag says whether to enter the boot loader. Reads and writes go to the
 * drive model's registers.
 */
#include "sim/RtuSlave.h"

#include <gtest/gtest.h>

#include <vector>

#include "SimFrames.h"

namespace kv8::sim {
namespace {

using testing::Request;
using testing::WithCrc;
using testing::WriteMultiple;
using Bytes = std::vector<uint8_t>;

class RtuSlaveTest : public ::testing::Test {
 protected:
  // Drops the boot-loader flag and keeps only the reply bytes.
  std::optional<Bytes> Answer(const Bytes& frame) {
    auto answer = AnswerFrame(frame, kNode, drive_);
    if (!answer) return std::nullopt;
    return answer->reply;
  }

  static constexpr uint8_t kNode = 1;
  DriveModel drive_;
};

TEST_F(RtuSlaveTest, ReadsHoldingRegisters) {
  // Distance per revolution and position window: 1000 and 10.
  EXPECT_EQ(Answer(Request(1, 0x03, 0, 2)), WithCrc({0x01, 0x03, 0x04, 0x03, 0xE8, 0x00, 0x0A}));
  // 45 registers give 3 header bytes, 90 data bytes and 2 CRC bytes, 95 in all.
  const auto block = Answer(Request(1, 0x03, 0, 45));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), 95u);  // the tool's parameter block read
}

TEST_F(RtuSlaveTest, ReadsInputRegisters) {
  EXPECT_EQ(Answer(Request(1, 0x04, 16, 2)), WithCrc({0x01, 0x04, 0x04,  // two registers
                                                      0x01, 0x05,        // software 1.5
                                                      0x10, 0x01}));     // model 16, hardware 1
  // 16 registers give 3 + 32 + 2 = 37 bytes.
  const auto status = Answer(Request(1, 0x04, 0, 16));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->size(), 37u);
}

TEST_F(RtuSlaveTest, WriteSingleEchoesAndStores) {
  const Bytes request = Request(1, 0x06, 13, 1500);
  // A write-single reply repeats the request byte for byte.
  EXPECT_EQ(Answer(request), request);
  EXPECT_EQ(drive_.Holding(13), 1500);
}

TEST_F(RtuSlaveTest, WriteMultipleEchoesTheHeadAndStores) {
  // The reply repeats the node, the function, the first register 43 (0x002B) and the count 2,
  // without the data.
  EXPECT_EQ(Answer(WriteMultiple(1, 43, {0x0001, 0x86A0})),
            WithCrc({0x01, 0x10, 0x00, 0x2B, 0x00, 0x02}));
  EXPECT_EQ(drive_.Holding(43), 0x0001);
  EXPECT_EQ(drive_.Holding(44), 0x86A0);
}

TEST_F(RtuSlaveTest, BootEntryIsAcknowledgedThenEntered) {
  // Two words written to register 256 are acknowledged like any multiple write. The flag is set
  // exactly when the drive's boot-entry word then equals the expected value.
  const auto answer = AnswerFrame(WriteMultiple(1, 256, {0x424F, 0x4F54}), kNode, drive_);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->reply, WithCrc({0x01, 0x10, 0x01, 0x00, 0x00, 0x02}));
  EXPECT_EQ(answer->enterBootLoader, drive_.BootEntryWord() == 0x424F4F54u);
}

TEST_F(RtuSlaveTest, IgnoresOtherAddressesAndBadCrc) {
  EXPECT_FALSE(Answer(Request(2, 0x04, 16, 2)));
  Bytes bad = Request(1, 0x04, 16, 2);
  // Flipping the lowest bit of the last CRC byte makes the check fail.
  bad.back() ^= 0x01;
  EXPECT_FALSE(Answer(bad));
  // Three bytes, or none, cannot hold a frame with its CRC.
  EXPECT_FALSE(Answer(Bytes{0x01, 0x04, 0x00}));
  EXPECT_FALSE(Answer(Bytes{}));
}

TEST_F(RtuSlaveTest, BroadcastWritesButNeverAnswers) {
  // Node 0 is the broadcast address. A write there is stored and answered with an empty reply. A
  // read there gets no reply at all.
  EXPECT_EQ(Answer(Request(0, 0x06, 13, 1200)), Bytes{});
  EXPECT_EQ(drive_.Holding(13), 1200);
  EXPECT_EQ(Answer(Request(0, 0x04, 16, 2)), std::nullopt);
}

TEST_F(RtuSlaveTest, ExceptionReplies) {
  struct Case {
    const char* name;
    Bytes request;
    Bytes reply;
  };
  // Exception replies carry the function | 0x80 and a code. The codes follow the Modbus standard:
  // 1 for an unknown function, 2 for an address outside the holding block 0..44, the input
  // registers 0..17 or the register at 256, and 3 for a count or length that is wrong. A count of
  // 0 and a count of 126 are both refused with code 3.
  const Case cases[] = {
      {"unknown function", WithCrc({0x01, 0x01, 0x00, 0x00, 0x00, 0x01}),
       WithCrc({0x01, 0x81, 0x01})},
      {"holding beyond the block", Request(1, 0x03, 0, 46), WithCrc({0x01, 0x83, 0x02})},
      {"holding 256 read", Request(1, 0x03, 256, 2), WithCrc({0x01, 0x83, 0x02})},
      {"input beyond 17", Request(1, 0x04, 17, 2), WithCrc({0x01, 0x84, 0x02})},
      {"read of no register", Request(1, 0x04, 0, 0), WithCrc({0x01, 0x84, 0x03})},
      {"read of 126 registers", Request(1, 0x03, 0, 126), WithCrc({0x01, 0x83, 0x03})},
      {"single write beyond the block", Request(1, 0x06, 45, 1), WithCrc({0x01, 0x86, 0x02})},
      {"single write to the boot entry", Request(1, 0x06, 256, 1), WithCrc({0x01, 0x86, 0x02})},
      {"multiple write across the end", WriteMultiple(1, 44, {1, 2}), WithCrc({0x01, 0x90, 0x02})},
      {"multiple write, byte count wrong",
       WithCrc({0x01, 0x10, 0x00, 0x2B, 0x00, 0x02, 0x03, 0x00, 0x01, 0x86}),
       WithCrc({0x01, 0x90, 0x03})},
      {"multiple write, frame longer than its count",
       WithCrc({0x01, 0x10, 0x00, 0x2B, 0x00, 0x01, 0x02, 0x00, 0x01, 0x86}),
       WithCrc({0x01, 0x90, 0x03})},
      {"read frame too long", WithCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00}),
       WithCrc({0x01, 0x83, 0x03})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Answer(c.request), c.reply) << c.name;
}

// 256 functions × 12 lengths. Every frame addressed to this node with a valid CRC must get a reply
// of at least 5 bytes, the size of an exception frame with its CRC. The same drive_ takes every
// write along the way.
TEST_F(RtuSlaveTest, NoByteSequenceBreaksTheSlave) {
  // Every short frame with a valid CRC, whatever its function and fields.
  for (int function = 0; function < 256; ++function) {
    for (size_t length = 0; length < 12; ++length) {
      Bytes frame = {kNode, static_cast<uint8_t>(function)};
      for (size_t i = 0; i < length; ++i)
        frame.push_back(static_cast<uint8_t>(0xF0 + i));
      frame = WithCrc(frame);
      auto answer = AnswerFrame(frame, kNode, drive_);
      ASSERT_TRUE(answer);
      EXPECT_GE(answer->reply.size(), 5u);
    }
  }
}

}  // namespace
}  // namespace kv8::sim
