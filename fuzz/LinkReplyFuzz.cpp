// The master's reply handling against whatever a line can bring: up to four transactions, each
// answered by replies split into pieces, delayed and mixed with noise. Every result must be one
// the link defines, no buffer may be overrun, every transaction must end within its deadline, and
// a clean exchange on the idle line afterwards must return its own data.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "link/Crc16.h"
#include "link/Link.h"
#include "platform/FakeSerial.h"

namespace {

using kv8::link::CommResult;
using kv8::platform::Milliseconds;

// Reads the fuzzer's bytes one field at a time; zeros once they run out.
class Input {
 public:
  explicit Input(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint8_t Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> out;
    while (out.size() < count && at_ < bytes_.size())
      out.push_back(bytes_[at_++]);
    return out;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
  const uint16_t crc = kv8::link::ModbusCrc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return frame;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsLinkResult(CommResult result) {
  const CommResult reply = result & ~kv8::link::kWriteFailed;
  return reply == kv8::link::kCommOk || reply == kv8::link::kReadCallFailed ||
         reply == kv8::link::kBadReply || (reply & ~0xFF) == kv8::link::kReplyShort;
}

struct Transaction {
  int waitMs;
  uint32_t replyBytes;
};

// One transaction chosen by `kind`; register and count from the input, within what replies hold.
Transaction Run(kv8::link::RegisterTransactions& tx, uint8_t kind, Input& in, CommResult& result) {
  const int32_t reg = in.Byte() << 8 | in.Byte();
  const int32_t count = 1 + in.Byte() % 125;
  switch (kind % 5) {
    case 0:
      result = tx.ReadHoldingRegisters(reg, count);
      return {500, static_cast<uint32_t>(2 * count + 5)};
    case 1:
      result = tx.ReadInputRegisters(reg, count);
      return {100, static_cast<uint32_t>(2 * count + 5)};
    case 2:
      result = tx.ReadStateRegister();
      return {100, 7};
    case 3:
      result = tx.WriteRegister(reg, count);
      return {100, 8};
    default:
      result = tx.WriteLongRegister(reg, count);
      return {100, 8};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in({data, size});
  kv8::platform::VirtualClock clock;
  kv8::platform::FakeSerialSystem system(clock);
  kv8::platform::FakeLine& line = system.AddLine("COM1");
  kv8::link::Link link(system, clock);
  link.driver.SetPortName("COM1", 0);
  Require(link.driver.OpenPort(0) == kv8::link::kCommOk);
  link.transactions.MarkConnected();
  link.transactions.SetNodeId(1);

  // Each request is answered by up to four pieces, each after its own delay (up to ~1 s, so
  // that some land in the next transaction).
  std::vector<std::vector<std::pair<int, std::vector<uint8_t>>>> answers;
  size_t heard = 0;
  line.SetPeer([&](std::span<const uint8_t>, const kv8::platform::LineSettings&) {
    if (heard >= answers.size()) return;
    for (const auto& piece : answers[heard]) {
      clock.ScheduleAfter(Milliseconds(piece.first),
                          [&line, bytes = piece.second] { line.TransmitToDevice(bytes); });
    }
    ++heard;
  });

  const int transactions = 1 + in.Byte() % 4;
  for (int i = 0; i < transactions; ++i) {
    std::vector<std::pair<int, std::vector<uint8_t>>> pieces;
    const int pieceCount = in.Byte() % 5;
    for (int p = 0; p < pieceCount; ++p) {
      const int delayMs = in.Byte() * 4;
      const uint8_t length = in.Byte();
      std::vector<uint8_t> bytes = in.Bytes(length);
      // A piece with a valid CRC appended lets shapes, not only CRCs, be exercised.
      if ((length & 1) != 0) bytes = WithCrc(std::move(bytes));
      pieces.emplace_back(delayMs, std::move(bytes));
    }
    answers.push_back(std::move(pieces));
  }
  for (int i = 0; i < transactions; ++i) {
    const auto start = clock.Now();
    CommResult result = 0;
    const Transaction t = Run(link.transactions, in.Byte(), in, result);
    Require(IsLinkResult(result));
    Require(link.framing.ReplyFrame().length <= kv8::link::kFrameBytes);
    Require(link.framing.ReplyData().byteCount <= kv8::link::kFrameBytes - 5);
    Require(link.driver.Record(0)->bytesRead <= t.replyBytes);
    // The fixed wait, then a read of at most 250 ms plus a millisecond a byte; before them, after
    // a request of the same shape that got no complete reply, at most that read's time again.
    Require(clock.Now() - start <= Milliseconds(t.waitMs + 2 * (250 + t.replyBytes)));
    Require(link.transactions.LinkBusy() == 0);
  }

  // Whatever came before, a clean exchange on an idle line returns its own data. Idle means every
  // piece still scheduled has been sent and every byte sent has arrived: 2 KB of noise take over
  // two seconds at 9600 baud.
  clock.Sleep(Milliseconds(2000));
  while (const auto next = clock.NextEventTime())
    clock.AdvanceTo(*next);
  clock.AdvanceTo(std::max(clock.Now(), line.PeerIdleAt()) + Milliseconds(50));
  answers.assign(heard + 1, {});
  answers[heard] = {{0, WithCrc({0x01, 0x04, 0x04, 0x12, 0x34, 0xAB, 0xCD})}};
  Require(link.driver.Record(0)->open == 1);
  const kv8::link::ReadReply reply = link.transactions.FetchInputRegisters(0, 2);
  Require(reply.Good());
  Require(reply.Register(0) == 0x1234);
  Require(reply.Register(1) == 0xABCD);
  return 0;
}
