#include "link/RegisterTransactions.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "unit/link/LinkProbe.h"
#include "unit/link/LinkTestBench.h"

namespace kv8::link {
namespace {

using platform::Milliseconds;
using testsupport::WithCrc;

class RegisterTransactionsTest : public ::testing::Test, public testsupport::LinkTestBench {
 protected:
  RegisterTransactionsTest() {
    tx().MarkConnected();
    tx().SetNodeId(0x101);  // only the low 8 bits go on the line
    tx().UpdateParameterMirror = [this](int32_t reg, int32_t value) {
      mirrorCalls.emplace_back(reg, value);
      busyInMirror.push_back(tx().LinkBusy());
    };
    peer.onHeard = [this] { busyWhileOnLine.push_back(tx().LinkBusy()); };
  }

  RegisterTransactions& tx() { return link.transactions; }
  CommResult Timed(const std::function<CommResult(RegisterTransactions&)>& call) {
    const auto start = clock.Now();
    const CommResult result = call(tx());
    elapsed = clock.Now() - start;
    return result;
  }

  platform::Duration elapsed{};
  std::vector<std::pair<int32_t, int32_t>> mirrorCalls;
  std::vector<uint8_t> busyInMirror;
  std::vector<uint8_t> busyWhileOnLine;
};

struct TransactionCase {
  const char* name;
  std::function<CommResult(RegisterTransactions&)> call;
  std::vector<uint8_t> request;  // without its CRC
  int64_t waitMs;
  uint32_t replyBytes;
};

const int32_t kTargetWords[] = {1, -5};

const TransactionCase kTransactions[] = {
    {"ReadHoldingRegisters(0, 45)",
     [](auto& t) { return t.ReadHoldingRegisters(0, 45); },
     {0x01, 0x03, 0x00, 0x00, 0x00, 0x2D},
     500,
     95},
    {"ReadInputRegisters(0, 16)",
     [](auto& t) { return t.ReadInputRegisters(0, 16); },
     {0x01, 0x04, 0x00, 0x00, 0x00, 0x10},
     100,
     37},
    {"ReadInputRegisters(8, 2)",
     [](auto& t) { return t.ReadInputRegisters(8, 2); },
     {0x01, 0x04, 0x00, 0x08, 0x00, 0x02},
     100,
     9},
    {"ReadStateRegister",
     [](auto& t) { return t.ReadStateRegister(); },
     {0x01, 0x04, 0x00, 0x01, 0x00, 0x01},
     100,
     7},
    {"ReadIdentity",
     [](auto& t) { return t.ReadIdentity(); },
     {0x01, 0x04, 0x00, 0x10, 0x00, 0x02},
     100,
     9},
    {"WriteControlWord sends the low 16 bits",
     [](auto& t) {
       t.SetControlBits(0x12345);
       return t.WriteControlWord();
     },
     {0x01, 0x06, 0x00, 0x2A, 0x23, 0x45},
     100,
     8},
    {"WriteRegister(13, 1500)",
     [](auto& t) { return t.WriteRegister(13, 1500); },
     {0x01, 0x06, 0x00, 0x0D, 0x05, 0xDC},
     100,
     8},
    {"WriteRegisters(43, 2, 4, {1, -5})",
     [](auto& t) { return t.WriteRegisters(43, 2, 4, kTargetWords); },
     {0x01, 0x10, 0x00, 0x2B, 0x00, 0x02, 0x04, 0x00, 0x01, 0xFF, 0xFB},
     100,
     8},
    {"WriteLongRegister(18, -2)",
     [](auto& t) { return t.WriteLongRegister(18, -2); },
     {0x01, 0x10, 0x00, 0x12, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFF, 0xFE},
     100,
     8},
};

// A reply of the length the transaction reads: the echo of a write, or a read's data.
std::vector<uint8_t> ReplyFor(const TransactionCase& c) {
  if (c.replyBytes == 8) return WithCrc({c.request.begin(), c.request.begin() + 6});
  std::vector<uint8_t> reply = {c.request[0], c.request[1], static_cast<uint8_t>(c.replyBytes - 5)};
  for (uint32_t i = 0; i < c.replyBytes - 5; ++i)
    reply.push_back(static_cast<uint8_t>(i));
  return WithCrc(reply);
}

TEST_F(RegisterTransactionsTest, AnsweredTransactionSendsItsFrameAndTakesExactlyItsWait) {
  for (const TransactionCase& c : kTransactions) {
    SCOPED_TRACE(c.name);
    peer.heard.clear();
    busyWhileOnLine.clear();
    peer.Answer(ReplyFor(c));

    EXPECT_EQ(Timed(c.call), kCommOk);
    // The whole reply was queued during the wait, so the read returns at once.
    EXPECT_EQ(elapsed, Milliseconds(c.waitMs));
    ASSERT_EQ(peer.heard.size(), 1u);
    EXPECT_EQ(peer.heard[0].bytes, WithCrc(c.request));
    EXPECT_EQ(busyWhileOnLine, std::vector<uint8_t>{1});
    EXPECT_EQ(tx().LinkBusy(), 0);
  }
}

TEST_F(RegisterTransactionsTest, SilentDriveCostsTheWaitAndTheFullReadOfTheReplyLength) {
  for (const TransactionCase& c : kTransactions) {
    SCOPED_TRACE(c.name);
    // Past the late-reply window of the case before, which may have the same shape.
    DrainLine();
    const int errors = link.framing.Counters().errors;
    const CommResult result = Timed(c.call);
    EXPECT_EQ(result & ~0xFF, kReplyShort);
    EXPECT_EQ(elapsed, Milliseconds(c.waitMs + 250 + c.replyBytes));
    EXPECT_EQ(link.framing.Counters().errors, errors + 1);
    EXPECT_EQ(tx().LinkBusy(), 0);
  }
}

TEST_F(RegisterTransactionsTest, BeforeConnectEveryTransactionReturnsMinusOneWithoutTraffic) {
  // Its port is open, but no session has begun on it.
  testsupport::LinkTestBench fresh;
  RegisterTransactions& unconnected = fresh.link.transactions;
  unconnected.UpdateParameterMirror = [this](int32_t reg, int32_t value) {
    mirrorCalls.emplace_back(reg, value);
  };
  for (const TransactionCase& c : kTransactions) {
    SCOPED_TRACE(c.name);
    const platform::Duration start = fresh.clock.Now();
    EXPECT_EQ(c.call(unconnected), kNotConnected);
    EXPECT_EQ(fresh.clock.Now(), start);
    EXPECT_EQ(unconnected.LinkBusy(), 0);
  }
  fresh.clock.Sleep(Milliseconds(100));
  EXPECT_TRUE(fresh.peer.heard.empty());
  EXPECT_TRUE(mirrorCalls.empty());
  EXPECT_EQ(fresh.link.framing.Counters().transmitted, 0);
}

TEST_F(RegisterTransactionsTest, ReadIdentityKeepsBothWordsOnlyFromAGoodReply) {
  peer.Answer(WithCrc({0x01, 0x04, 0x04, 0x02, 0x03, 0x1A, 0x05}));
  EXPECT_EQ(tx().ReadIdentity(), kCommOk);
  EXPECT_EQ(tx().SoftwareVersion(), 0x0203u);
  EXPECT_EQ(tx().DriveIdentity(), 0x1A05u);

  EXPECT_NE(tx().ReadIdentity(), kCommOk);  // the drive no longer answers
  EXPECT_EQ(tx().SoftwareVersion(), 0u);
  EXPECT_EQ(tx().DriveIdentity(), 0u);
}

TEST_F(RegisterTransactionsTest, AFailedStateReadKeepsThePreviousStatusWord) {
  peer.Answer(WithCrc({0x01, 0x04, 0x02, 0x01, 0x40}));
  EXPECT_EQ(tx().ReadStateRegister(), kCommOk);
  EXPECT_EQ(tx().StatusWord(), 0x0140u);

  // A good block read, then a state read that fails: the block's first register is another
  // request's data and is not taken.
  std::vector<uint8_t> block = {0x01, 0x04, 0x20, 0x00, 0x21};
  block.resize(3 + 32, 0x00);
  peer.Answer(WithCrc(block));
  EXPECT_EQ(tx().ReadInputRegisters(0, 16), kCommOk);
  EXPECT_NE(tx().ReadStateRegister(), kCommOk);
  EXPECT_EQ(tx().StatusWord(), 0x0140u);
}

TEST_F(RegisterTransactionsTest, RegisterWritesUpdateTheMirrorEvenWithoutAnAnswer) {
  EXPECT_NE(tx().WriteRegister(13, 1500), kCommOk);
  EXPECT_NE(tx().WriteLongRegister(18, -2), kCommOk);
  EXPECT_NE(tx().WriteRegisters(43, 2, 4, kTargetWords), kCommOk);
  EXPECT_NE(tx().WriteControlWord(), kCommOk);

  const std::vector<std::pair<int32_t, int32_t>> expected = {{13, 1500}, {18, -2}};
  EXPECT_EQ(mirrorCalls, expected);
  // The single write updates the mirror inside the transaction; the long write's inner
  // multiple write has already ended it.
  EXPECT_EQ(busyInMirror, (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(tx().LongWriteWords(), (std::array<int32_t, 2>{0xFFFF, 0xFFFE}));
  EXPECT_EQ(tx().LinkBusy(), 0);
}

TEST_F(RegisterTransactionsTest, FailedSendStillReadsTheReply) {
  struct Case {
    const char* name;
    bool failReads;
    CommResult result;
    int errors;
    int opens;
  };
  const Case cases[] = {
      {"read times out", false, kWriteFailed | kReplyShort, 1, 2},
      {"read call fails", true, 0x1000100, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrainLine();
    link.framing.ResetCounters();
    LinkProbe::Port(link.driver, 0).receiveBuffer.fill(0);
    line.FailWrites(true);
    line.FailReads(c.failReads);
    const int opens = line.OpenCount();

    EXPECT_EQ(Timed([](auto& t) { return t.ReadInputRegisters(0, 16); }), c.result);
    EXPECT_EQ(elapsed, Milliseconds(c.failReads ? 100 : 100 + 250 + 37));
    EXPECT_EQ(link.framing.Counters().transmitted, 0);
    EXPECT_EQ(link.framing.Counters().errors, c.errors);
    EXPECT_EQ(line.OpenCount() - opens, c.opens - 1);
    line.FailWrites(false);
    line.FailReads(false);
  }
}

TEST_F(RegisterTransactionsTest, ExceptionRepliesNameTheRejectedFunction) {
  struct Case {
    const char* name;
    uint8_t exceptionFunction;
    std::function<CommResult(RegisterTransactions&)> call;
    CommResult result;
  };
  const Case cases[] = {
      {"holding read", 0x83, [](auto& t) { return t.ReadHoldingRegisters(0, 45); }, 0x383},
      {"input read", 0x84, [](auto& t) { return t.ReadInputRegisters(0, 16); }, 0x384},
      {"single write", 0x86, [](auto& t) { return t.WriteRegister(41, 2); }, 0x386},
      {"multiple write", 0x90, [](auto& t) { return t.WriteRegisters(43, 2, 4, kTargetWords); },
       0x390},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer.Answer(WithCrc({0x01, c.exceptionFunction, 0x02}));
    EXPECT_EQ(c.call(tx()), c.result);
    DrainLine();
  }
}

// A drive that answers every request, correctly, 400 ms after it heard it: each reply arrives
// after the read of its own request has given up.
class LateReplyTest : public RegisterTransactionsTest {
 protected:
  static constexpr int64_t kLateMs = 400;

  LateReplyTest() {
    line.SetPeer([this](std::span<const uint8_t> bytes, const platform::LineSettings&) {
      heardAt.push_back(clock.Now());
      const std::vector<uint8_t> reply = AnswerTo({bytes.begin(), bytes.end()});
      const bool late = !writesOnTime || bytes[1] == 0x03 || bytes[1] == 0x04;
      clock.ScheduleAfter(Milliseconds(late ? kLateMs : 0),
                          [this, reply] { line.TransmitToDevice(reply); });
    });
  }

  // Reads answer every register with the first register asked, so data tell whose they are;
  // writes are echoed.
  static std::vector<uint8_t> AnswerTo(const std::vector<uint8_t>& request) {
    if (request[1] == 0x06 || request[1] == 0x10) {
      return WithCrc({request.begin(), request.begin() + 6});
    }
    const uint8_t count = request[5];
    std::vector<uint8_t> reply = {request[0], request[1], static_cast<uint8_t>(2 * count)};
    for (uint8_t i = 0; i < count; ++i) {
      reply.push_back(request[2]);
      reply.push_back(request[3]);
    }
    return WithCrc(reply);
  }

  std::vector<platform::Duration> heardAt;
  bool writesOnTime = false;
};

// Repeated calls of one shape, each asking for something else: none may return the data or the
// echo of another call. The holding read waits 500 ms, so its replies are not late at all.
TEST_F(LateReplyTest, NoCallReturnsAnotherRequestsData) {
  struct Case {
    const char* name;
    std::function<CommResult(RegisterTransactions&, int32_t)> call;
    // The reply frame of a successful call k is call k's own.
    std::function<bool(const Frame&, int32_t)> ownAnswer;
    bool answered;
  };
  const auto registerAt = [](size_t at) {
    return [at](const Frame& reply, int32_t k) { return reply.bytes[at] == k; };
  };
  const Case cases[] = {
      {"input reads of one register", [](auto& t, int32_t k) { return t.ReadInputRegisters(k, 1); },
       registerAt(4), false},
      {"single writes of one register", [](auto& t, int32_t k) { return t.WriteRegister(42, k); },
       registerAt(5), false},
      {"multiple writes",
       [](auto& t, int32_t k) { return t.WriteRegisters(k, 2, 4, kTargetWords); }, registerAt(3),
       false},
      {"holding reads of two registers",
       [](auto& t, int32_t k) { return t.ReadHoldingRegisters(k, 2); }, registerAt(6), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrainLine();
    for (int32_t k = 1; k <= 12; ++k) {
      SCOPED_TRACE(k);
      const CommResult result = c.call(tx(), k);
      EXPECT_EQ(result == kCommOk, c.answered);
      if (result == kCommOk) {
        EXPECT_TRUE(c.ownAnswer(link.framing.ReplyFrame(), k));
      }
    }
  }
}

// After a state read that got no reply, the next state read is written only when the first
// one's read time (250 + 7 ms) has passed again since its read ended; a control word goes out at
// once (and is echoed at once here). Times are when the peer has heard a whole request.
TEST_F(LateReplyTest, OnlyARequestOfTheSameShapeWaitsOutTheWindow) {
  writesOnTime = true;
  DrainLine();
  const auto start = clock.Now();
  EXPECT_NE(tx().ReadStateRegister(), kCommOk);
  const auto readEnded = clock.Now();
  EXPECT_EQ(readEnded - start, Milliseconds(100 + 250 + 7));
  ASSERT_EQ(heardAt.size(), 1u);
  const auto onTheWire = heardAt[0] - start;

  EXPECT_EQ(tx().WriteControlWord(), kCommOk);
  ASSERT_EQ(heardAt.size(), 2u);
  EXPECT_EQ(heardAt[1], readEnded + onTheWire);

  const int received = link.framing.Counters().received;
  EXPECT_NE(tx().ReadInputRegisters(8, 1), kCommOk);  // FC 04 and 7 bytes, as the state read
  ASSERT_EQ(heardAt.size(), 3u);
  EXPECT_EQ(heardAt[2], readEnded + Milliseconds(250 + 7) + onTheWire);
  // The late state reply came meanwhile and was discarded: it did not count as received.
  EXPECT_EQ(link.framing.Counters().received, received);
}

// A whole exception reply is the drive's complete answer: the next request of its shape goes at
// once.
TEST_F(RegisterTransactionsTest, AnExceptionReplyLeavesNothingToWaitFor) {
  DrainLine();
  peer.heard.clear();
  peer.Answer(WithCrc({0x01, 0x84, 0x02}));
  const auto start = clock.Now();
  EXPECT_EQ(tx().ReadStateRegister(), 0x384);
  const auto failedAt = clock.Now();
  peer.Answer(WithCrc({0x01, 0x04, 0x02, 0x01, 0x40}));
  EXPECT_EQ(tx().ReadStateRegister(), kCommOk);
  ASSERT_EQ(peer.heard.size(), 2u);
  EXPECT_EQ(peer.heard[1].at - failedAt, peer.heard[0].at - start);
}

}  // namespace
}  // namespace kv8::link
