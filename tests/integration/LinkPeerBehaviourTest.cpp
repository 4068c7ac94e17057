// The link on a real POSIX serial device (a pseudo-terminal) against a peer that misbehaves in
// one transaction: the result of that transaction, and that the next one still gets its own
// data.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "integration/ScriptedPtyPeer.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/PosixSerialSystem.h"
#include "unit/platform/PseudoTerminal.h"

namespace kv8 {
namespace {

using std::chrono::milliseconds;
using testing::Answer;
using testing::Bytes;
using testing::Concat;
using testing::kIdentityReply;
using testing::kStatusReply;
using testing::ScriptedPtyPeer;
using testing::WithCrc;

class LinkPeerBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.IsOpen());
    link::PortDriver& driver = link.driver;
    ASSERT_EQ(driver.SetPortName(pty.SlavePath(), 0), link::kCommOk);
    ASSERT_EQ(driver.OpenPort(0), link::kCommOk);
    ASSERT_EQ(driver.SetBaudRate(9600, 0), link::kCommOk);
    link.transactions.MarkConnected();
    link.transactions.SetNodeId(1);
  }

  testing::PseudoTerminal pty;
  platform::PosixSerialSystem system;
  platform::RealClock clock;
  link::Link link{system, clock};
};

// A late reply is taken for the next request's only when it arrives after that request was
// written; here it arrives in the pause between the two and is discarded.
TEST_F(LinkPeerBehaviourTest, NextTransactionGetsItsOwnDataWhateverThePeerDidBefore) {
  const Bytes noise = {0xFF, 0x00, 0x55};
  Bytes wrongCount = WithCrc({0x01, 0x04, 0x02, 0x01, 0x05, 0x10, 0x01});
  struct Case {
    const char* name;
    std::function<link::CommResult(link::RegisterTransactions&)> first;
    Answer answer;
    link::CommResult result;
    int errors;
  };
  const auto readIdentityWords = [](link::RegisterTransactions& t) {
    return t.ReadInputRegisters(16, 2);
  };
  const auto writeRegister13 = [](link::RegisterTransactions& t) {
    return t.WriteRegister(13, 1500);
  };
  const Case cases[] = {
      // Arrives 100 + 259 ms after the request, after the read gave up.
      {"late reply of the same shape",
       readIdentityWords,
       {milliseconds(500), kIdentityReply},
       0x300,
       1},
      {"wrong function code",
       readIdentityWords,
       {milliseconds(0), WithCrc({0x01, 0x03, 0x04, 0x01, 0x05, 0x10, 0x01})},
       link::kBadReply,
       1},
      {"wrong byte count", readIdentityWords, {milliseconds(0), wrongCount}, link::kBadReply, 1},
      {"wrong echo register",
       writeRegister13,
       {milliseconds(0), WithCrc({0x01, 0x06, 0x00, 0x0E, 0x05, 0xDC})},
       link::kBadReply,
       1},
      {"trailing bytes",
       readIdentityWords,
       {milliseconds(0), Concat(kIdentityReply, {0x01, 0x04, 0x04})},
       link::kCommOk,
       0},
      {"noise before the reply",
       readIdentityWords,
       {milliseconds(0), Concat(noise, kIdentityReply)},
       link::kBadReply,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.framing.ResetCounters();
    {
      ScriptedPtyPeer peer(pty, {c.answer, {milliseconds(0), kStatusReply}});
      EXPECT_EQ(c.first(link.transactions), c.result);
      EXPECT_EQ(link.framing.Counters().errors, c.errors);
      // Whatever the peer still sends for the first request arrives before the next one.
      std::this_thread::sleep_for(milliseconds(400));
      const link::ReadReply reply = link.transactions.FetchInputRegisters(0, 2);
      ASSERT_EQ(reply.result, link::kCommOk);
      EXPECT_EQ(reply.Register(0), 0x0000);
      EXPECT_EQ(reply.Register(1), 0x0021);
    }
  }
}

// Noise that reached the port before the request was written is not part of the reply.
TEST_F(LinkPeerBehaviourTest, NoiseQueuedBeforeTheRequestIsDiscarded) {
  ASSERT_TRUE(pty.Send({0x00, 0xFF, 0x01, 0x04}));
  std::this_thread::sleep_for(milliseconds(50));
  ScriptedPtyPeer peer(pty, {{milliseconds(0), kIdentityReply}});
  const link::ReadReply reply = link.transactions.FetchInputRegisters(16, 2);
  ASSERT_EQ(reply.result, link::kCommOk);
  EXPECT_EQ(reply.Register(0), 0x0105);
  EXPECT_EQ(reply.Register(1), 0x1001);
}

// The fast link takes a reply when it is complete, by a deadline of the request's and the reply's
// wire time plus 100 ms (at 9600 baud about 120 ms after the request for these reads; a
// pseudo-terminal itself has no wire time). Whatever the peer did, the status read right after
// gets its own data: bytes that come after the deadline are never taken for its reply.
TEST_F(LinkPeerBehaviourTest, FastLinkTakesWhatCameByTheDeadlineAndNothingLater) {
  link.pace.SetFast(true);
  Bytes badCrc = kIdentityReply;
  badCrc.back() ^= 0x01;
  struct Case {
    const char* name;
    Answer answer;
    link::CommResult result;
    // Byte 1 of the receive buffer is what an earlier read left there: only the short-reply
    // code is known.
    bool shortOfTwoBytes;
  };
  const Case cases[] = {
      {"reply in three pieces 20 ms apart",
       {milliseconds(0), kIdentityReply, 3, milliseconds(20)},
       link::kCommOk,
       false},
      {"reply 250 ms late", {milliseconds(250), kIdentityReply}, link::kReplyShort, true},
      {"reply in three pieces 100 ms apart, the last past the deadline",
       {milliseconds(0), kIdentityReply, 3, milliseconds(100)},
       link::kReplyShort + 0x04,
       false},
      {"exception reply",
       {milliseconds(0), WithCrc({0x01, 0x84, 0x02})},
       link::kReplyShort + 0x84,
       false},
      {"garbage before the reply",
       {milliseconds(0), Concat({0xFF, 0x00, 0x55}, kIdentityReply)},
       link::kBadReply,
       false},
      {"garbage after the reply",
       {milliseconds(0), Concat(kIdentityReply, {0x01, 0x04, 0x04})},
       link::kCommOk,
       false},
      {"wrong CRC", {milliseconds(0), badCrc}, link::kBadReply, false},
      {"silence", {milliseconds(0), {}}, link::kReplyShort, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.framing.ResetCounters();
    ScriptedPtyPeer peer(pty, {c.answer, {milliseconds(0), kStatusReply}});
    const link::ReadReply identity = link.transactions.FetchInputRegisters(16, 2);
    if (c.shortOfTwoBytes) {
      EXPECT_EQ(identity.result & ~0xFF, c.result);
    } else {
      EXPECT_EQ(identity.result, c.result);
    }
    EXPECT_EQ(link.framing.Counters().errors, c.result == link::kCommOk ? 0 : 1);
    if (c.result == link::kCommOk) {
      EXPECT_EQ(identity.Register(0), 0x0105);
      EXPECT_EQ(identity.Register(1), 0x1001);
    } else {
      EXPECT_TRUE(identity.data.empty());
    }
    // At once: what the peer still sends for the first request must not become this answer.
    const link::ReadReply status = link.transactions.FetchInputRegisters(0, 2);
    ASSERT_EQ(status.result, link::kCommOk);
    EXPECT_EQ(status.Register(0), 0x0000);
    EXPECT_EQ(status.Register(1), 0x0021);
  }
}

}  // namespace
}  // namespace kv8
