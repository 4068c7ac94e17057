/*
 * Tests RtuFraming through the link test bench, whose simulated line, peer and clock let a test
 * send a request, let simulated time pass and then read the reply. The tests pin down the request
 * bytes and CRC order, and the result code, counters, port reopen and monitor calls for each kind
 * of reply failure. They also cover which queued input is thrown away, how write echoes and
 * exceptions are judged against the last request, the limits on frame and reply length, and what
 * reply data survives a failure. LinkProbe reaches into the framing and driver to preset reply
 * data, receive buffer and request length, so that leftovers can be told apart.
 */
#include "link/RtuFraming.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "unit/link/LinkProbe.h"
#include "unit/link/LinkTestBench.h"

namespace kv8::link {
namespace {

using platform::Milliseconds;
using testsupport::WithCrc;

class RtuFramingTest : public ::testing::Test, public testsupport::LinkTestBench {
 protected:
  RtuFramingTest() {
    // Records the direction of each frame handed to the monitor, so tests see which requests and
    // replies were shown. The case lists below give these directions as plain numbers.
    framing().MonitorFrame = [this](int direction) { monitorCalls.push_back(direction); };
  }

  RtuFraming& framing() { return link.framing; }
  // Takes the first count bytes of the reply data block whatever its byteCount says, so it also
  // shows bytes that a failed read left untouched.
  std::vector<uint8_t> ReplyDataBytes(uint32_t count) {
    const auto& data = framing().ReplyData().data;
    return {data.begin(), data.begin() + count};
  }
  // Read 2 holding registers from 0 of node 1, as a transaction does it: send, wait, read 9 bytes.
  CommResult ReadTwoRegisters() {
    // The 100 ms sleep lets the peer hear the request and queue its answer before the read starts.
    // Nine bytes is address, function, byte count, four data bytes and the CRC.
    EXPECT_EQ(framing().SendRequest(1, 3, 0, 2, 0), kCommOk);
    clock.Sleep(Milliseconds(100));
    return framing().ReceiveReply(0, 9);
  }

  std::vector<int> monitorCalls;
};

TEST_F(RtuFramingTest, RequestCarriesLowBytesAndCrcLowByteFirst) {
  // Every argument carries bits beyond what the frame holds. Node 0x101 and function 0x104 go out
  // as their low byte, register 0x10010 and quantity 0x70002 as their low 16 bits, giving 01 04 00
  // 10 00 02.
  EXPECT_EQ(framing().SendRequest(0x101, 0x104, 0x10010, 0x70002, 0), kCommOk);
  clock.Sleep(Milliseconds(20));

  const std::vector<uint8_t> expected = {
      0x01,        // node
      0x04,        // read input registers
      0x00, 0x10,  // first register 16
      0x00, 0x02,  // two registers
      0x70, 0x0E,  // CRC, low byte first
  };
  ASSERT_EQ(peer.heard.size(), 1u);
  EXPECT_EQ(peer.heard[0].bytes, expected);
  EXPECT_EQ(framing().RequestFrame().length, 8u);
  // The transmit buffer of port 0 holds the same bytes the peer heard.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Port().transmitBuffer.begin()));
  EXPECT_EQ(framing().Counters().transmitted, 1);
  EXPECT_EQ(monitorCalls, std::vector<int>{kRequestSent});
}

TEST_F(RtuFramingTest, EachReplyFailureHasItsResultCountersReopenAndMonitorCalls) {
  struct Case {
    const char* name;
    std::function<void(testsupport::LinkTestBench&)> arrange;
    CommResult result;
    bool reopened;
    int received;
    int errors;
    std::vector<int> monitorCalls;
  };
  // Builds an arrange step that hands the reply to the peer, which sends it after hearing the
  // request.
  const auto answer = [](std::vector<uint8_t> reply) {
    return [reply](testsupport::LinkTestBench& t) { t.peer.Answer(reply); };
  };
  const std::vector<uint8_t> good = WithCrc({0x01, 0x03, 0x04, 0x00, 0x2A, 0x00, 0x2B});
  // Swapping the two CRC bytes keeps the length at nine but breaks the CRC.
  std::vector<uint8_t> swappedCrc = good;
  std::swap(swappedCrc[7], swappedCrc[8]);
  // A read that ends short returns kReplyShort with the receive buffer's second byte in the low
  // byte. An exception gives 0x383, six bytes of the good reply give 0x303, and silence gives
  // 0x300 because the buffer is zeroed first. Every failure except a failed read call reopens the
  // port and counts one error. Only an accepted reply counts as received and reaches the monitor.
  const Case cases[] = {
      {"correct reply", answer(good), kCommOk, false, 1, 0, {0, 1}},
      {"correct reply from another address",
       answer(WithCrc({0x07, 0x03, 0x04, 0x00, 0x2A, 0x00, 0x2B})),
       kCommOk,
       false,
       1,
       0,
       {0, 1}},
      {"read call fails",
       [](testsupport::LinkTestBench& t) { t.line.FailReads(true); },
       kReadCallFailed,
       false,
       0,
       0,
       {0}},
      {"CRC bytes swapped", answer(swappedCrc), kBadReply, true, 0, 1, {0}},
      {"another function code",
       answer(WithCrc({0x01, 0x04, 0x04, 0x00, 0x2A, 0x00, 0x2B})),
       kBadReply,
       true,
       0,
       1,
       {0}},
      {"byte count of another read",
       answer(WithCrc({0x01, 0x03, 0x06, 0x00, 0x2A, 0x00, 0x2B})),
       kBadReply,
       true,
       0,
       1,
       {0}},
      {"exception reply", answer(WithCrc({0x01, 0x83, 0x02})), 0x383, true, 0, 1, {0}},
      {"reply cut short", answer({good.begin(), good.begin() + 6}), 0x303, true, 0, 1, {0}},
      {"silent slave", [](testsupport::LinkTestBench&) {}, 0x300, true, 0, 1, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    framing().ResetCounters();
    monitorCalls.clear();
    // Marker bytes AA BB in the reply data, and a zeroed receive buffer, make a failure's
    // leftovers and its low result byte known before each case.
    ReplyDataBlock& left = LinkProbe::ReplyData(framing());
    left.byteCount = 2;
    left.data[0] = 0xAA;
    left.data[1] = 0xBB;
    LinkProbe::Port(link.driver, 0).receiveBuffer.fill(0);
    const int opens = line.OpenCount();
    c.arrange(*this);

    EXPECT_EQ(ReadTwoRegisters(), c.result);
    EXPECT_EQ(line.OpenCount() - opens, c.reopened ? 1 : 0);
    // Whether it was reopened or not, the port must be open again after every case.
    EXPECT_TRUE(line.IsOpen());
    EXPECT_EQ(framing().Counters().transmitted, 1);
    EXPECT_EQ(framing().Counters().received, c.received);
    EXPECT_EQ(framing().Counters().errors, c.errors);
    EXPECT_EQ(monitorCalls, c.monitorCalls);
    if (c.result == kCommOk) {
      EXPECT_EQ(framing().ReplyData().byteCount, 4u);
      EXPECT_EQ(ReplyDataBytes(4), (std::vector<uint8_t>{0x00, 0x2A, 0x00, 0x2B}));
    } else {
      // A failed reply leaves the data of the last good one.
      EXPECT_EQ(framing().ReplyData().byteCount, 2u);
      EXPECT_EQ(ReplyDataBytes(2), (std::vector<uint8_t>{0xAA, 0xBB}));
    }
    line.FailReads(false);
    // Moves past any late input of this case so that it cannot reach the next one.
    DrainLine();
  }
}

// Only a whole exception reply to this request, its CRC good, says that the drive answered: the
// link does not count it as the drive being away.
TEST_F(RtuFramingTest, OnlyAWholeExceptionReplyToTheRequestCountsAsOne) {
  struct Case {
    const char* name;
    std::vector<uint8_t> reply;
    bool exception;
  };
  // Swapping the CRC bytes leaves a five-byte exception frame whose CRC no longer checks.
  std::vector<uint8_t> badCrc = WithCrc({0x01, 0x83, 0x02});
  std::swap(badCrc[3], badCrc[4]);
  // Only the first two rows are whole exception replies to function 03 with a good CRC. The
  // address byte is not compared, so node 7 still counts.
  const Case cases[] = {
      {"exception reply", WithCrc({0x01, 0x83, 0x02}), true},
      {"exception reply from another address", WithCrc({0x07, 0x83, 0x02}), true},
      {"exception reply with a bad CRC", badCrc, false},
      {"exception to another function", WithCrc({0x01, 0x84, 0x02}), false},
      {"no reply", {}, false},
      {"two bytes", {0x01, 0x83}, false},
      {"correct reply", WithCrc({0x01, 0x03, 0x04, 0x00, 0x2A, 0x00, 0x2B}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.reply.empty()) peer.Answer(c.reply);
    // The result is ignored. The flag follows the last read, and the rows after the true ones show
    // that it is cleared again.
    ReadTwoRegisters();
    EXPECT_EQ(framing().ExceptionReplied(), c.exception);
    DrainLine();
  }
}

// Input queued before a request is written cannot answer it: a late reply of the previous request
// is discarded, whatever its shape, and so is noise.
TEST_F(RtuFramingTest, ReplyQueuedBeforeTheRequestIsDiscarded) {
  // These bytes arrive before any request is written, so the read treats them as stale, hears
  // nothing else, and ends silent with 0x300 and nothing counted as received.
  line.TransmitToDevice(WithCrc({0x01, 0x03, 0x04, 0x00, 0x2A, 0x00, 0x2B}));
  clock.Sleep(Milliseconds(50));
  EXPECT_EQ(ReadTwoRegisters(), 0x300);
  EXPECT_EQ(framing().Counters().received, 0);

  DrainLine();
  // Noise queued before the request is dropped in the same way, so the real answer that follows is
  // accepted intact.
  line.TransmitToDevice(std::vector<uint8_t>{0x00, 0xFF});
  clock.Sleep(Milliseconds(50));
  peer.Answer(WithCrc({0x01, 0x03, 0x04, 0x00, 0x2A, 0x00, 0x2B}));
  EXPECT_EQ(ReadTwoRegisters(), kCommOk);
  EXPECT_EQ(ReplyDataBytes(4), (std::vector<uint8_t>{0x00, 0x2A, 0x00, 0x2B}));
}

// Each write echo must repeat the register and value written (the first register and quantity
// of a multiple write); a read of no registers that draws an
// exception of exactly the expected length is reported as the exception it is.
TEST_F(RtuFramingTest, WriteEchoAndFullLengthExceptionAreJudgedAgainstTheRequest) {
  struct Case {
    const char* name;
    std::function<void()> send;
    std::vector<uint8_t> reply;
    CommResult result;
  };
  const int32_t values[] = {1, 2};
  // Each row sends one request, waits, injects the reply straight onto the line and waits again,
  // so the reply always follows the request it is judged against. Every reply is read at its own
  // full length.
  const Case cases[] = {
      {"echo of the register", [&] { framing().SendRequest(1, 6, 13, 1500, 0); },
       WithCrc({0x01, 0x06, 0x00, 0x0D, 0x05, 0xDC}), kCommOk},
      {"echo of another register", [&] { framing().SendRequest(1, 6, 13, 1500, 0); },
       WithCrc({0x01, 0x06, 0x00, 0x0E, 0x05, 0xDC}), kBadReply},
      {"multiple write echo of another first register",
       [&] { framing().SendWriteMultipleRequest(1, 16, 18, 2, 4, values, 0); },
       WithCrc({0x01, 0x10, 0x00, 0x13, 0x00, 0x02}), kBadReply},
      {"echo of another value", [&] { framing().SendRequest(1, 6, 42, 5, 0); },
       WithCrc({0x01, 0x06, 0x00, 0x2A, 0x00, 0x04}), kBadReply},
      {"multiple write echo",
       [&] { framing().SendWriteMultipleRequest(1, 16, 18, 2, 4, values, 0); },
       WithCrc({0x01, 0x10, 0x00, 0x12, 0x00, 0x02}), kCommOk},
      {"multiple write echo of another quantity",
       [&] { framing().SendWriteMultipleRequest(1, 16, 18, 2, 4, values, 0); },
       WithCrc({0x01, 0x10, 0x00, 0x12, 0x00, 0x03}), kBadReply},
      {"echo under another slave address", [&] { framing().SendRequest(1, 6, 42, 5, 0); },
       WithCrc({0x07, 0x06, 0x00, 0x2A, 0x00, 0x05}), kCommOk},
      {"read echoed as a write", [&] { framing().SendRequest(1, 3, 0, 1, 0); },
       WithCrc({0x01, 0x06, 0x00, 0x00, 0x00, 0x01}), kBadReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    framing().ResetCounters();
    c.send();
    clock.Sleep(Milliseconds(50));
    line.TransmitToDevice(c.reply);
    clock.Sleep(Milliseconds(50));
    EXPECT_EQ(framing().ReceiveReply(0, static_cast<uint32_t>(c.reply.size())), c.result);
    // Exactly one error for each rejected echo, and none for an accepted one.
    EXPECT_EQ(framing().Counters().errors, c.result == kCommOk ? 0 : 1);
    DrainLine();
  }
  // A read of zero registers expects 3 + 0 + 2 = 5 bytes, the same length as an exception frame.
  // Still, 01 84 03 comes back as 0x384 and is not counted as received.
  framing().SendRequest(1, 4, 0, 0, 0);
  line.TransmitToDevice(WithCrc({0x01, 0x84, 0x03}));
  clock.Sleep(Milliseconds(50));
  EXPECT_EQ(framing().ReceiveReply(0, 5), 0x384);
  EXPECT_EQ(framing().Counters().received, 0);
}

TEST_F(RtuFramingTest, ShortReplyReportsTheSecondByteLeftInTheReceiveBuffer) {
  struct Step {
    const char* name;
    std::vector<uint8_t> reply;
    CommResult result;
  };
  // The low result byte comes from byte 1 of the receive buffer, which persists between reads. A
  // good reply writes 03, so silence then reports 0x303. An exception writes 86, and a lone byte
  // overwrites only byte 0, so 0x386 remains.
  const Step steps[] = {
      {"good reply puts 03 in byte 1", WithCrc({0x01, 0x03, 0x04, 0, 1, 0, 2}), kCommOk},
      {"silence keeps it", {}, 0x303},
      {"exception replaces it", WithCrc({0x01, 0x86, 0x03}), 0x386},
      {"one byte keeps it", {0x01}, 0x386},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (!s.reply.empty()) peer.Answer(s.reply);
    EXPECT_EQ(ReadTwoRegisters(), s.result);
    DrainLine();
  }
}

TEST_F(RtuFramingTest, SilentSlaveCostsTheFullReadTimeout) {
  const auto start = clock.Now();
  // Nothing is queued, so the read waits 250 ms plus one per expected byte: 95 bytes give 345 ms.
  EXPECT_EQ(framing().ReceiveReply(0, 95) & 0xF00, kReplyShort);
  EXPECT_EQ(clock.Now() - start, Milliseconds(250 + 95));
}

// Both failed sends return kWriteFailed and count nothing. The single request still reaches the
// monitor, the multiple write does not, and the port is never reopened.
TEST_F(RtuFramingTest, FailedWritesCountNothingAndOnlyTheSingleRequestIsShown) {
  line.FailWrites(true);
  const int32_t values[] = {1, 2};
  EXPECT_EQ(framing().SendRequest(1, 6, 41, 4, 0), kWriteFailed);
  EXPECT_EQ(framing().SendWriteMultipleRequest(1, 16, 43, 2, 4, values, 0), kWriteFailed);
  EXPECT_EQ(framing().Counters().transmitted, 0);
  EXPECT_EQ(monitorCalls, std::vector<int>{kRequestSent});
  EXPECT_EQ(line.OpenCount(), 1);
}

TEST_F(RtuFramingTest, MultipleWriteIsHiddenFromTheMonitorButItsEchoIsShown) {
  // 0x12345 goes out as 23 45 and -2 as FF FE, and node 0x101 as 01. The frame is 7 header bytes,
  // 4 data bytes and 2 CRC bytes, 13 in all.
  const int32_t values[] = {0x12345, -2};
  peer.Answer(WithCrc({0x01, 0x10, 0x00, 0x2B, 0x00, 0x02}));
  EXPECT_EQ(framing().SendWriteMultipleRequest(0x101, 16, 43, 2, 4, values, 0), kCommOk);
  clock.Sleep(Milliseconds(100));

  const std::vector<uint8_t> expected = WithCrc({
      0x01,                    // node
      0x10,                    // write multiple registers
      0x00, 0x2B,              // first register 43
      0x00, 0x02,              // two registers
      0x04,                    // byte count
      0x23, 0x45, 0xFF, 0xFE,  // low 16 bits of each value, high byte first
  });
  ASSERT_EQ(peer.heard.size(), 1u);
  EXPECT_EQ(peer.heard[0].bytes, expected);
  EXPECT_EQ(framing().RequestFrame().length, 13u);
  EXPECT_EQ(framing().Counters().transmitted, 1);
  // The multiple write is not shown when sent; only its accepted echo is shown, at the read.
  EXPECT_TRUE(monitorCalls.empty());

  EXPECT_EQ(framing().ReceiveReply(0, 8), kCommOk);
  EXPECT_EQ(monitorCalls, std::vector<int>{kReplyReceived});
}

TEST_F(RtuFramingTest, MultipleWriteThatWouldOverflowTheFrameIsRefusedUnwritten) {
  struct Case {
    const char* name;
    int32_t count;
    int32_t byteCount;
    bool withValues;
    CommResult result;
    uint32_t frameBytes;
  };
  // Frame length is 7 header bytes plus byteCount plus 2 CRC bytes. 123 registers with 246 bytes
  // give 255, and byteCount 247 gives 256. 248 would give 257 and is refused, and so is a count of
  // 125 whose values would not fit, whatever byteCount says.
  const Case cases[] = {
      {"largest frame", 123, 246, true, kCommOk, 255},
      {"byte count filling the buffer", 2, 247, true, kCommOk, 256},
      {"byte count one past the buffer", 2, 248, true, kWriteFailed, 0},
      {"values past the buffer", 125, 4, true, kWriteFailed, 0},
      {"negative byte count", 2, -1, true, kWriteFailed, 0},
      {"negative count", -1, 4, true, kWriteFailed, 0},
      {"no values", 2, 4, false, kWriteFailed, 0},
  };
  // 130 values, more than any accepted row reads, so only the sizes decide. Null is passed only in
  // the no-values row.
  std::vector<int32_t> values(130, 0x0101);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer.heard.clear();
    framing().ResetCounters();
    // The request length is zeroed so that a refused call is seen to build no frame at all.
    LinkProbe::RequestFrame(framing()).length = 0;
    EXPECT_EQ(framing().SendWriteMultipleRequest(1, 16, 0, c.count, c.byteCount,
                                                 c.withValues ? values.data() : nullptr, 0),
              c.result);
    clock.Sleep(Milliseconds(500));
    EXPECT_EQ(framing().RequestFrame().length, c.frameBytes);
    EXPECT_EQ(framing().Counters().transmitted, c.result == kCommOk ? 1 : 0);
    ASSERT_EQ(peer.heard.size(), c.result == kCommOk ? 1u : 0u);
    if (c.result == kCommOk) {
      EXPECT_EQ(peer.heard[0].bytes.size(), c.frameBytes);
    }
  }
}

TEST_F(RtuFramingTest, ReplyLengthOutsideTheFrameBufferIsRefusedUnread) {
  // 300 bytes are queued, more than one frame holds, for the reads below.
  line.TransmitToDevice(std::vector<uint8_t>(300, 0x01));
  // Lengths past the frame buffer, and the short ones 3 and 0, are refused at once: no time
  // passes, no error is counted and the port is not reopened.
  for (uint32_t expected : {kFrameBytes + 1, 512u, 3u, 0u}) {
    SCOPED_TRACE(expected);
    const auto start = clock.Now();
    EXPECT_EQ(framing().ReceiveReply(0, expected), kReadCallFailed);
    EXPECT_EQ(clock.Now(), start);
    EXPECT_EQ(framing().Counters().errors, 0);
    EXPECT_EQ(line.OpenCount(), 1);
  }
  // The refused reads left the queued bytes in place, so this read fills the whole buffer with
  // 0x01 bytes. They form no valid reply, so the result is kBadReply and the frame length is
  // kFrameBytes.
  clock.Sleep(Milliseconds(1000));
  EXPECT_EQ(framing().ReceiveReply(0, kFrameBytes), kBadReply);
  EXPECT_EQ(framing().ReplyFrame().length, kFrameBytes);
}

TEST_F(RtuFramingTest, WriteEchoCopiesAsManyBytesAsTheRegisterHighByteSays) {
  struct Case {
    const char* name;
    std::function<void()> send;
    std::vector<uint8_t> echo;
    uint32_t byteCount;
    std::vector<uint8_t> data;
  };
  const int32_t bootEntry[] = {0x424F, 0x4F54};
  // The echoed register's high byte sets how many data bytes are copied. Register 41 has high byte
  // 0, so nothing is copied and AA BB stay. Register 256 has high byte 1, so one byte is copied,
  // turning AA into 00.
  const Case cases[] = {
      {"single write to 41",
       [&] { framing().SendRequest(1, 6, 41, 4, 0); },
       WithCrc({0x01, 0x06, 0x00, 0x29, 0x00, 0x04}),
       0,
       {0xAA, 0xBB}},
      {"boot entry write to 256",
       [&] { framing().SendWriteMultipleRequest(1, 16, 256, 2, 4, bootEntry, 0); },
       WithCrc({0x01, 0x10, 0x01, 0x00, 0x00, 0x02}),
       1,
       {0x00, 0xBB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkProbe::ReplyData(framing()).data[0] = 0xAA;
    LinkProbe::ReplyData(framing()).data[1] = 0xBB;
    c.send();
    line.TransmitToDevice(c.echo);
    EXPECT_EQ(framing().ReceiveReply(0, 8), kCommOk);
    EXPECT_EQ(framing().ReplyData().byteCount, c.byteCount);
    EXPECT_EQ(ReplyDataBytes(2), c.data);
  }
}

}  // namespace
}  // namespace kv8::link
