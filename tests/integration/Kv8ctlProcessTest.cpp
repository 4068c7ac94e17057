// kv8ctl as a process against libmodbus as RTU slave on a pseudo-terminal.

#include <gtest/gtest.h>

#include <sstream>

#include "integration/Kv8ctlProcess.h"
#include "integration/LibmodbusSlave.h"
#include "integration/PtyRelay.h"

namespace kv8 {
namespace {

using testing::ProcessResult;
using testing::RunKv8ctl;

// A pseudo-terminal relay with a libmodbus RTU slave on its peer end. kv8ctl runs as a separate
// process on the tool end.
class Kv8ctlProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(relay.IsOpen());
    ASSERT_TRUE(slave.Started());
    for (int i = 0; i < 16; ++i)
      slave.SetInput(i, static_cast<uint16_t>(i * 4097));
  }

  // The relay is declared before the slave so that it is built first, and PeerPath is valid when
  // the slave opens it.
  testing::PtyRelay relay;
  testing::LibmodbusSlave slave{relay.PeerPath(), 1, 50, 20};
};

TEST_F(Kv8ctlProcessTest, ReadsTheStatusBlockWords) {
  const ProcessResult run =
      RunKv8ctl({"--port", relay.ToolPath(), "--parity", "no", "read-input", "0", "16"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::ostringstream expected;
  for (int i = 0; i < 16; ++i) {
    char hex[8];
    // The formatted text, such as "0xF00F", takes 6 characters plus the terminator, so it fits in
    // 8.
    std::snprintf(hex, sizeof hex, "0x%04X", i * 4097);
    expected << "input " << i << " = " << i * 4097 << " (" << hex << ")\n";
  }
  expected << "result 0x00000000\n";
  EXPECT_EQ(run.out, expected.str());
}

TEST_F(Kv8ctlProcessTest, WritesAndTraces) {
  const ProcessResult run = RunKv8ctl(
      {"--port", relay.ToolPath(), "--parity", "no", "--trace", "write-multiple", "43", "7", "8"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "result 0x00000000\n");
  EXPECT_EQ(slave.Holding(43), 7);
  EXPECT_EQ(slave.Holding(44), 8);
  // The request reads as node 01, function 0x10, start 0x002B = 43, count 2, byte count 4, then
  // the values 7 and 8. The reply echoes the start and the count.
  EXPECT_NE(run.err.find("TX  01 10 00 2B 00 02 04 00 07 00 08"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("RX  01 10 00 2B 00 02"), std::string::npos) << run.err;
}

TEST_F(Kv8ctlProcessTest, ExceptionReplyExitsOne) {
  const ProcessResult run =
      RunKv8ctl({"--port", relay.ToolPath(), "--parity", "no", "read-holding", "100", "2"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "result 0x00000383\n");
  // The failure message on standard error names the port that was used.
  EXPECT_NE(run.err.find(relay.ToolPath()), std::string::npos) << run.err;
}

// A broadcast write: the slave carries it out and, as Modbus requires, does not answer.
TEST_F(Kv8ctlProcessTest, NodeZeroWritesToEveryDriveWithoutAnAnswer) {
  const ProcessResult run =
      RunKv8ctl({"--port", relay.ToolPath(), "--parity", "no", "--node", "0", "write", "43", "9"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "sent to every drive (broadcast: no answer)\nresult 0x00000000\n");
  EXPECT_EQ(slave.Holding(43), 9);
}

TEST_F(Kv8ctlProcessTest, MissingPortExitsOneNamingIt) {
  // No relay is involved here; kv8ctl fails to open the port and exits 1.
  const ProcessResult run = RunKv8ctl({"--port", "/dev/kv8-no-such-port", "identity"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("/dev/kv8-no-such-port"), std::string::npos) << run.err;
}

TEST(Kv8ctlUsageTest, BadUsageExitsTwoWithUsage) {
  // Every line is wrong in one way: no command, a missing or non-numeric count, an unknown parity,
  // node 300 out of range, node 248 past the Modbus unicast range, or a broadcast identity that no
  // drive would answer.
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"read-input", "0"},
      {"read-input", "0", "x"},
      {"--parity", "mark", "identity"},
      {"--node", "300", "identity"},
      {"--node", "248", "write", "13", "1"},
      {"--node", "0", "identity"},
      {"reboot"},
  };
  for (const auto& line : lines) {
    const ProcessResult run = RunKv8ctl(line);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Usage: kv8ctl"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace kv8
