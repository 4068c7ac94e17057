// The link on a real POSIX serial device (a pseudo-terminal) against a peer that misbehaves in
// one transaction: the result of that transaction, and that the next one still gets its own
// data.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "link/Crc16.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/PosixSerialSystem.h"
#include "unit/platform/PseudoTerminal.h"

namespace kv8 {
namespace {

using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

constexpr int kRequestBytes = 8;

Bytes WithCrc(Bytes frame) {
  const uint16_t crc = link::ModbusCrc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return frame;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Answers to "read-input 16 2" (the identity) and "read-input 0 2" (the status words).
const Bytes kIdentityReply = WithCrc({0x01, 0x04, 0x04, 0x01, 0x05, 0x10, 0x01});
const Bytes kStatusReply = WithCrc({0x01, 0x04, 0x04, 0x00, 0x00, 0x00, 0x21});

// One answer of the peer: after `delay` from hearing the request, these bytes.
struct Answer {
  milliseconds delay;
  Bytes bytes;
};

// The next request, waiting up to 3 s. While the link closes and reopens its port the master
// side reports a hang-up, which only means: try again.
bool HearRequest(testing::PseudoTerminal& pty) {
  size_t heard = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (heard < kRequestBytes && std::chrono::steady_clock::now() < deadline) {
    const size_t got = pty.Receive(kRequestBytes - heard, 50).size();
    if (got == 0) std::this_thread::sleep_for(milliseconds(2));
    heard += got;
  }
  return heard == kRequestBytes;
}

// Hears each 8-byte request on the master side and gives the next scripted answer.
class ScriptedPtyPeer {
 public:
  ScriptedPtyPeer(testing::PseudoTerminal& pty, std::vector<Answer> script)
      : thread_([&pty, script = std::move(script)] {
          for (const Answer& answer : script) {
            if (!HearRequest(pty)) return;
            std::this_thread::sleep_for(answer.delay);
            if (!answer.bytes.empty()) pty.Send(answer.bytes);
          }
        }) {}
  ~ScriptedPtyPeer() { thread_.join(); }

 private:
  std::thread thread_;
};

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

}  // namespace
}  // namespace kv8
