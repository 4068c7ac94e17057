// The tool's link against libmodbus as RTU slave, over a pair of joined pseudo-terminals and the
// real POSIX serial device: frames, CRC, reply lengths and exception replies as an independent
// implementation makes them.

#include <gtest/gtest.h>

#include "integration/LibmodbusSlave.h"
#include "integration/PtyRelay.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/PosixSerialSystem.h"

namespace kv8 {
namespace {

constexpr int kNode = 1;
constexpr int kHoldingCount = 50;
constexpr int kInputCount = 20;

uint16_t InputValue(int address) {
  return static_cast<uint16_t>(0x1100 + address * 0x0101);
}
uint16_t HoldingValue(int address) {
  return static_cast<uint16_t>(1000 + address);
}

class LibmodbusConformanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(relay.IsOpen());
    ASSERT_TRUE(slave.Started());
    for (int i = 0; i < kInputCount; ++i)
      slave.SetInput(i, InputValue(i));
    for (int i = 0; i < kHoldingCount; ++i)
      slave.SetHolding(i, HoldingValue(i));

    // The connect sequence: name, open, then the four settings; 8N1 since a pseudo-terminal
    // carries no parity.
    link::PortDriver& driver = link.driver;
    driver.SelectPort(0);
    ASSERT_EQ(driver.SetPortName(relay.ToolPath(), 0), link::kCommOk);
    ASSERT_EQ(driver.OpenPort(0), link::kCommOk);
    ASSERT_EQ(driver.SetBaudRate(9600, 0), link::kCommOk);
    ASSERT_EQ(driver.SetByteSize(8, 0), link::kCommOk);
    ASSERT_EQ(driver.SetParity(0, 0), link::kCommOk);
    ASSERT_EQ(driver.SetStopBits(0, 0), link::kCommOk);
    link.transactions.MarkConnected();
    link.transactions.SetNodeId(kNode);
  }

  testing::PtyRelay relay;
  testing::LibmodbusSlave slave{relay.PeerPath(), kNode, kHoldingCount, kInputCount};
  platform::PosixSerialSystem system;
  platform::RealClock clock;
  link::Link link{system, clock};
};

TEST_F(LibmodbusConformanceTest, ReadsHoldingRegisters) {
  // The parameter block: 45 registers, a reply of 95 bytes.
  const link::ReadReply reply = link.transactions.FetchHoldingRegisters(0, 45);
  ASSERT_EQ(reply.result, link::kCommOk);
  for (int i = 0; i < 45; ++i)
    EXPECT_EQ(reply.Register(i), HoldingValue(i)) << i;
  EXPECT_EQ(link.framing.Counters().transmitted, 1);
  EXPECT_EQ(link.framing.Counters().received, 1);
}

TEST_F(LibmodbusConformanceTest, ReadsInputRegistersAndIdentity) {
  const link::ReadReply reply = link.transactions.FetchInputRegisters(0, 16);
  ASSERT_EQ(reply.result, link::kCommOk);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(reply.Register(i), InputValue(i)) << i;

  slave.SetInput(16, 0x0105);
  slave.SetInput(17, 0x1001);
  ASSERT_EQ(link.transactions.ReadIdentity(), link::kCommOk);
  EXPECT_EQ(link.transactions.SoftwareVersion(), 0x0105u);
  EXPECT_EQ(link.transactions.DriveIdentity(), 0x1001u);
}

TEST_F(LibmodbusConformanceTest, WritesSingleMultipleAndLongRegisters) {
  EXPECT_EQ(link.transactions.WriteRegister(13, 1500), link::kCommOk);
  EXPECT_EQ(slave.Holding(13), 1500);

  const int32_t target[] = {0x1234, 0xABCD};
  EXPECT_EQ(link.transactions.WriteRegisters(43, 2, 4, target), link::kCommOk);
  EXPECT_EQ(slave.Holding(43), 0x1234);
  EXPECT_EQ(slave.Holding(44), 0xABCD);

  EXPECT_EQ(link.transactions.WriteLongRegister(18, -2), link::kCommOk);
  EXPECT_EQ(slave.Holding(18), 0xFFFF);
  EXPECT_EQ(slave.Holding(19), 0xFFFE);

  link.transactions.SetControlBits(0x10004);  // only bits 15 to 0 go out
  EXPECT_EQ(link.transactions.WriteControlWord(), link::kCommOk);
  EXPECT_EQ(slave.Holding(42), 0x0004);

  const link::ReadReply jogSpeed = link.transactions.FetchHoldingRegisters(13, 1);
  ASSERT_EQ(jogSpeed.result, link::kCommOk);
  EXPECT_EQ(jogSpeed.Register(0), 1500);
}

// libmodbus answers an address outside its mapping with exception 02 (illegal data address); the
// short reply ends the read through the gap and gives 0x300 plus the exception's function code.
TEST_F(LibmodbusConformanceTest, ExceptionRepliesGiveTheirFunctionCode) {
  struct Case {
    const char* name;
    link::CommResult (*transaction)(link::RegisterTransactions&);
    link::CommResult expected;
  };
  static const int32_t kValues[] = {1, 2};
  const Case cases[] = {
      {"FC 03", [](link::RegisterTransactions& t) { return t.ReadHoldingRegisters(100, 2); },
       0x383},
      {"FC 04", [](link::RegisterTransactions& t) { return t.ReadInputRegisters(100, 2); }, 0x384},
      {"FC 06", [](link::RegisterTransactions& t) { return t.WriteRegister(100, 1); }, 0x386},
      {"FC 16", [](link::RegisterTransactions& t) { return t.WriteRegisters(100, 2, 4, kValues); },
       0x390},
  };
  int errors = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.transaction(link.transactions), c.expected);
    EXPECT_EQ(link.framing.Counters().errors, ++errors);
    // The port was closed and reopened; the next exchange works as before.
    EXPECT_EQ(link.driver.Record(0)->open, 1);
    const link::ReadReply reply = link.transactions.FetchInputRegisters(2, 1);
    ASSERT_EQ(reply.result, link::kCommOk);
    EXPECT_EQ(reply.Register(0), InputValue(2));
  }
}

TEST_F(LibmodbusConformanceTest, OtherNodeStaysSilent) {
  ASSERT_EQ(link.transactions.ReadInputRegisters(0, 1), link::kCommOk);
  link.transactions.SetNodeId(7);
  // 0x300 plus byte 1 the previous reply left in the receive buffer (its function code, 04).
  EXPECT_EQ(link.transactions.ReadInputRegisters(0, 16), 0x304);
  EXPECT_EQ(link.framing.Counters().errors, 1);
}

}  // namespace
}  // namespace kv8
