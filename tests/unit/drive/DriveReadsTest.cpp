#include "drive/DriveReads.h"

#include <gtest/gtest.h>

#include <vector>

#include "unit/drive/DriveAnswers.h"
#include "unit/link/LinkTestBench.h"

namespace kv8::drive {
namespace {

using link::testsupport::WithCrc;
using testsupport::Answer;
using testsupport::kAnswers;
using testsupport::ReadReply;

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

TEST_F(DriveReadsTest, StatusBlockOnlyFromItsOwnGoodReply) {
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(answer.name);
    EarlierGoodReply();
    // Register n holds 0x1000 + n: status word 0x1001, motor current 0x100B.
    const std::vector<uint8_t> reply = answer.reply(ReadReply(0x04, 16, 0x1000));
    if (!reply.empty()) peer.Answer(reply);
    const Fetched<StatusBlock> read = ReadStatusBlock(link.transactions);
    EXPECT_EQ(read.result == link::kCommOk, answer.good);
    ASSERT_EQ(read.value.has_value(), answer.good);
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
    ASSERT_EQ(read.value.has_value(), answer.good);
    if (read.value) {
      EXPECT_EQ(read.value->NumGiriEncoder, 0x0109u);
    }
    DrainLine();
  }
}

TEST_F(DriveReadsTest, IdentityOnlyFromItsOwnGoodReply) {
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(answer.name);
    EarlierGoodReply();
    // Software 2.7; model code 16, hardware 3.
    const std::vector<uint8_t> reply =
        answer.reply(WithCrc({0x01, 0x04, 0x04, 0x02, 0x07, 0x10, 0x03}));
    if (!reply.empty()) peer.Answer(reply);
    const Fetched<DriveIdentity> read = ReadIdentity(link.transactions);
    ASSERT_EQ(read.value.has_value(), answer.good);
    if (read.value) {
      EXPECT_EQ(
          *read.value,
          (DriveIdentity{
              .modelCode = 16, .hardwareVersion = 3, .softwareMajor = 2, .softwareMinor = 7}));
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

// Every pairing of answers: both reads go, block first, whatever became of the first, and each
// part brings data only from its own good reply.
TEST_F(DriveReadsTest, ParameterSetPartsStandOnTheirOwn) {
  const std::vector<uint8_t> kErrorWord = WithCrc({0x01, 0x04, 0x04, 0x00, 0x02, 0x00, 0x40});
  for (const Answer& blockAnswer : kAnswers) {
    for (const Answer& wordAnswer : kAnswers) {
      SCOPED_TRACE(testing::Message()
                   << "block: " << blockAnswer.name << ", error word: " << wordAnswer.name);
      EarlierGoodReply();
      // Register n holds 0x1000 + n.
      testsupport::Script(peer, blockAnswer.reply(ReadReply(0x03, 45, 0x1000)));
      testsupport::Script(peer, wordAnswer.reply(kErrorWord));
      const size_t before = peer.heard.size();
      const ParameterSetRead read = ReadParameterSet(link.transactions);
      ASSERT_EQ(peer.heard.size(), before + 2);
      EXPECT_EQ(peer.heard[before].bytes, WithCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x2D}));
      EXPECT_EQ(peer.heard[before + 1].bytes, WithCrc({0x01, 0x04, 0x00, 0x08, 0x00, 0x02}));

      EXPECT_EQ(read.values.result == link::kCommOk, blockAnswer.good);
      EXPECT_EQ(read.errorWord.result == link::kCommOk, wordAnswer.good);
      EXPECT_EQ(read.Complete(), blockAnswer.good && wordAnswer.good);
      ASSERT_EQ(read.values.value.has_value(), blockAnswer.good);
      ASSERT_EQ(read.errorWord.value.has_value(), wordAnswer.good);
      if (read.values.value) {
        EXPECT_EQ(read.values.value->Find("DistancePerRev"), 0x1000);
        EXPECT_EQ(read.values.value->Find("MaxFollowingError"), 0x10031004);
        EXPECT_EQ(read.values.value->Find("JogStepLength"), 0x1014);
      }
      if (read.errorWord.value) {
        EXPECT_EQ(*read.errorWord.value, 0x00020040u);
      }
      DrainLine();
    }
  }
}

}  // namespace
}  // namespace kv8::drive
