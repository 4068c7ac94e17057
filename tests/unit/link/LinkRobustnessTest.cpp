/*
 * Feeds random bytes to the link's receive path and to whole transactions. The checks are that
 * results stay among the known codes, that frame lengths stay within kFrameBytes, and that the
 * busy flag is cleared after every call. The fixed-seed generator draws the same sequence on every
 * run, so a failing case repeats. DrainLine between cases keeps leftover bytes out of the next
 * case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "unit/link/LinkTestBench.h"

namespace kv8::link {
namespace {

using platform::Milliseconds;

class LinkRobustnessTest : public ::testing::Test, public testsupport::LinkTestBench {
 protected:
  std::vector<uint8_t> Garbage(size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes)
      b = static_cast<uint8_t>(byte(random));
    return bytes;
  }

  std::mt19937 random{20240611};
};

// Garbage of every length, half of it with a valid CRC so that the byte count of an accepted
// reply is arbitrary too; read with lengths inside and outside the frame buffer.
TEST_F(LinkRobustnessTest, ArbitraryRepliesNeverLeaveTheBuffers) {
  std::uniform_int_distribution<uint32_t> expectedLength(0, 300);
  for (size_t length = 0; length <= 300; ++length) {
    for (bool validCrc : {false, true}) {
      SCOPED_TRACE(::testing::Message() << length << " bytes, valid CRC " << validCrc);
      std::vector<uint8_t> reply = Garbage(length);
      // With fewer than two bytes there is no room for a CRC, so the bytes stay pure garbage;
      // otherwise the last two bytes are replaced by a valid CRC and the length is kept.
      if (validCrc && length >= 2) {
        reply.resize(length - 2);
        reply = testsupport::WithCrc(reply);
      }
      // A whole frame with a valid CRC, read at its own length, is judged by its shape.
      const bool acceptable = validCrc && length >= 4 && length <= kFrameBytes;
      // Every other reply is read at a random expected length from 0 to 300, which can exceed the
      // frame buffer.
      const uint32_t expected = acceptable ? static_cast<uint32_t>(length) : expectedLength(random);
      line.TransmitToDevice(reply);

      const CommResult result = link.framing.ReceiveReply(0, expected);
      EXPECT_TRUE(result == kCommOk || result == kReadCallFailed || result == kBadReply ||
                  (result & ~0xFF) == kReplyShort)
          << result;
      EXPECT_LE(link.framing.ReplyFrame().length, kFrameBytes);
      if (result == kCommOk) {
        // For an accepted reply, byteCount plus 5 never exceeds the length asked for, or 5 when
        // less than that was asked.
        EXPECT_LE(link.framing.ReplyData().byteCount + 5, std::max(expected, 5u));
      }
      if (acceptable) {
        // kReplyShort plus byte 1 is how an exception reply is reported.
        EXPECT_TRUE(result == kCommOk || result == kBadReply || result == kReplyShort + reply[1])
            << result;
      }
      DrainLine();
    }
  }
}

TEST_F(LinkRobustnessTest, TransactionsAndAcknowledgesSurviveGarbage) {
  auto& tx = link.transactions;
  tx.MarkConnected();
  tx.SetNodeId(1);
  std::uniform_int_distribution<int> pick(0, 5);
  std::uniform_int_distribution<int> length(0, 120);
  std::uniform_int_distribution<int32_t> anyValue(INT32_MIN, INT32_MAX);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    peer.Answer(Garbage(static_cast<size_t>(length(random))));
    const int32_t a = anyValue(random);
    // b runs from -199 to 199, so negative counts reach every transaction too.
    const int32_t b = anyValue(random) % 200;
    std::vector<int32_t> words(200, a);
    switch (pick(random)) {
      case 0:
        tx.ReadHoldingRegisters(a, b);
        break;
      case 1:
        tx.ReadInputRegisters(a, b);
        break;
      case 2:
        tx.ReadStateRegister();
        break;
      case 3:
        tx.ReadIdentity();
        break;
      case 4:
        tx.WriteRegisters(a, b, 2 * b, words.data());
        break;
      default:
        // A negative b becomes a large unsigned value before the % 600 is taken, so acknowledge
        // lengths span 0 to 599.
        link.driver.ReadAcknowledge(0, static_cast<uint32_t>(b) % 600);
        break;
    }
    // Whatever the garbage and whichever call was made, the link must be left not busy.
    EXPECT_EQ(tx.LinkBusy(), 0);
    DrainLine();
  }
}

}  // namespace
}  // namespace kv8::link
