#include "drive/DriveReads.h"

#include <gtest/gtest.h>

#include <vector>

#include "unit/link/LinkTestBench.h"

namespace kv8::drive {
namespace {

using link::testsupport::WithCrc;

// Each read gives back its data only from a good reply to itself: never the data of an earlier
// reply, whatever went wrong.
class DriveReadsTest : public ::testing::Test, public link::testsupport::LinkTestBench {
 protected:
  DriveReadsTest() {
    link.transactions.MarkConnected();
    link.transactions.SetNodeId(1);
  }

  // A good reply of another request first, so that its data sit in the link.
  void EarlierGoodReply() {
    peer.Answer(WithCrc({0x01, 0x04, 0x04, 0x12, 0x34, 0x56, 0x78}));
    ASSERT_EQ(link.transactions.ReadInputRegisters(8, 2), link::kCommOk);
    DrainLine();
  }
};

std::vector<uint8_t> ReadReply(uint8_t function, int registers, uint16_t first) {
  std::vector<uint8_t> reply = {0x01, function, static_cast<uint8_t>(2 * registers)};
  for (int i = 0; i < registers; ++i) {
    const auto value = static_cast<uint16_t>(first + i);
    reply.push_back(static_cast<uint8_t>(value >> 8));
    reply.push_back(static_cast<uint8_t>(value));
  }
  return WithCrc(reply);
}

struct Answer {
  const char* name;
  std::vector<uint8_t> (*reply)(std::vector<uint8_t> good);
  bool data;
};

const Answer kAnswers[] = {
    {"good reply", [](std::vector<uint8_t> good) { return good; }, true},
    {"silent drive", [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; }, false},
    {"bad CRC",
     [](std::vector<uint8_t> good) {
       good.back() ^= 0xFF;
       return good;
     },
     false},
    {"exception reply",
     [](std::vector<uint8_t>) {
       return WithCrc({0x01, 0x84, 0x02});
     },
     false},
    {"reply of another shape",
     [](std::vector<uint8_t>) {
       return WithCrc({0x01, 0x04, 0x02, 0x00, 0x01});
     },
     false},
};

TEST_F(DriveReadsTest, StatusBlockOnlyFromItsOwnGoodReply) {
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(answer.name);
    EarlierGoodReply();
    // Register n holds 0x1000 + n: status word 0x1001, motor current 0x100B.
    const std::vector<uint8_t> reply = answer.reply(ReadReply(0x04, 16, 0x1000));
    if (!reply.empty()) peer.Answer(reply);
    const Fetched<StatusBlock> read = ReadStatusBlock(link.transactions);
    EXPECT_EQ(read.result == link::kCommOk, answer.data);
    ASSERT_EQ(read.value.has_value(), answer.data);
    if (read.value) {
      EXPECT_EQ(read.value->StatusWord, 0x1001);
      EXPECT_EQ(read.value->values.MotorCurrent, 0x100B);
    }
    DrainLine();
  }
}

TEST_F(DriveReadsTest, EncoderTestBlockOnlyFromItsOwnGoodReply) {
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(answer.name);
    EarlierGoodReply();
    const std::vector<uint8_t> reply = answer.reply(ReadReply(0x04, 18, 0x0100));
    if (!reply.empty()) peer.Answer(reply);
    const Fetched<TestSnapshot> read = ReadEncoderTestBlock(link.transactions);
    ASSERT_EQ(read.value.has_value(), answer.data);
    if (read.value) {
      EXPECT_EQ(read.value->NumGiriEncoder, 0x0109u);
    }
    DrainLine();
  }
}

TEST_F(DriveReadsTest, ParameterBlockAndErrorWord) {
  peer.Answer(ReadReply(0x03, 45, 0));
  const Fetched<std::vector<uint16_t>> block = ReadParameterBlock(link.transactions);
  ASSERT_TRUE(block.value.has_value());
  ASSERT_EQ(block.value->size(), 45u);
  EXPECT_EQ((*block.value)[13], 13);
  DrainLine();

  peer.Answer(WithCrc({0x01, 0x04, 0x04, 0x00, 0x02, 0x00, 0x40}));
  const Fetched<uint32_t> word = ReadParameterErrorWord(link.transactions);
  ASSERT_TRUE(word.value.has_value());
  EXPECT_EQ(*word.value, 0x00020040u);
  DrainLine();

  // A silent drive: the result says so, and nothing comes back.
  const Fetched<uint32_t> silent = ReadParameterErrorWord(link.transactions);
  EXPECT_NE(silent.result, link::kCommOk);
  EXPECT_FALSE(silent.value.has_value());
}

}  // namespace
}  // namespace kv8::drive
