// Independent Modbus masters against the simulated drive on a pseudo-terminal. A pseudo-terminal
// carries no parity, so the masters run without it.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ExternalTools.h"
#include "platform/Clock.h"
#include "platform/PseudoTerminalMaster.h"
#include "sim/DriveBus.h"
#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"
#include "sim/PtyServer.h"

namespace kv8::sim {
namespace {

using testing::MbpollValues;
using testing::RunCommand;

// The drive served on its own thread; the test looks at the model only after the server stopped.
class PtyConformanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pseudo-terminal must open first. The server then answers on it for the model through the
    // responder on the bus, logging frames to log_.
    pty_ = platform::PseudoTerminalMaster::Open();
    ASSERT_TRUE(pty_) << "no pseudo-terminal";
    bus_.Attach(model_, responder_);
    server_ = std::make_unique<PtyServer>(*pty_, bus_, clock_);
    server_->SetLog(&log_);
    // The server runs until the jthread's stop token is set. Run's result is kept in served_,
    // which StopServer checks.
    thread_ = std::jthread([this](std::stop_token stop) {
      served_ = server_->Run([&stop] { return stop.stop_requested(); });
    });
  }

  void TearDown() override { StopServer(); }

  void StopServer() {
    // Calling it twice is harmless: the second call finds the thread already joined. After the
    // join, model_ and log_ can be read without racing the server thread.
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    EXPECT_TRUE(served_);
  }

  std::string Mbpoll(const std::string& arguments) {
    // RTU at 9600 without parity, slave 1, zero-based addresses, one poll, a 2 s reply timeout.
    // timeout 20 bounds the whole run.
    return "timeout 20 mbpoll -m rtu -b 9600 -P none -a 1 -0 -1 -o 2 " + arguments + " " +
           pty_->SlavePath();
  }

  platform::RealClock clock_;
  DriveModel model_;
  DriveResponder responder_{model_};
  DriveBus bus_;
  std::unique_ptr<platform::PseudoTerminalMaster> pty_;
  std::unique_ptr<PtyServer> server_;
  std::ostringstream log_;
  std::atomic<bool> served_{false};
  // Declared last, so it is destroyed first: a jthread's destructor requests stop and joins before
  // the server, bus and model go.
  std::jthread thread_;
};

TEST_F(PtyConformanceTest, MbpollReadsTheStatusBlockAndTheIdentity) {
  KV8_REQUIRE_PEER("command -v mbpoll", "mbpoll");
  const auto status = RunCommand(Mbpoll("-t 3 -r 0 -c 16"));
  ASSERT_EQ(status.exitCode, 0) << status.output;
  const std::vector<long> values = MbpollValues(status.output);
  ASSERT_EQ(values.size(), 16u) << status.output;
  EXPECT_EQ(values[0], 0);  // no alarm
  // Drive enabled; "in position" follows once the drive has stood 50 ms.
  EXPECT_EQ(values[1] & ~0x0001, 0x0004);
  EXPECT_EQ(values[7], 0x191E);  // motor 25 °C, electronics 30 °C
  EXPECT_EQ(values[13], 1000);   // PWM 0 %
  EXPECT_EQ(values[15], 1);      // node-id switch

  const auto identity = RunCommand(Mbpoll("-t 3 -r 16 -c 2"));
  ASSERT_EQ(identity.exitCode, 0) << identity.output;
  EXPECT_EQ(MbpollValues(identity.output), (std::vector<long>{0x0105, 0x1001}));
}

TEST_F(PtyConformanceTest, MbpollWritesAParameterWithFc06AndTheTargetWithFc16) {
  KV8_REQUIRE_PEER("command -v mbpoll", "mbpoll");
  const auto parameter = RunCommand(Mbpoll("-t 4 -r 13") + " 1500");
  ASSERT_EQ(parameter.exitCode, 0) << parameter.output;
  // A 32-bit value, high word first, in one write of two registers.
  const auto target = RunCommand(Mbpoll("-t 4:int -B -r 43") + " 100000");
  ASSERT_EQ(target.exitCode, 0) << target.output;
  const auto readBack = RunCommand(Mbpoll("-t 4 -r 43 -c 2"));
  EXPECT_EQ(MbpollValues(readBack.output), (std::vector<long>{0x0001, 0x86A0}));
  StopServer();
  EXPECT_EQ(model_.Holding(13), 1500);
  const std::string log = log_.str();
  // Function 06 to register 0x0D with 0x05DC (1500), and function 0x10 to 0x2B for 2 registers
  // carried in 4 bytes.
  EXPECT_NE(log.find("rx 01 06 00 0D 05 DC"), std::string::npos) << log;
  EXPECT_NE(log.find("rx 01 10 00 2B 00 02 04 00 01 86 A0"), std::string::npos) << log;
}

TEST_F(PtyConformanceTest, MbpollSeesTheExceptionForRegistersTheDriveLacks) {
  KV8_REQUIRE_PEER("command -v mbpoll", "mbpoll");
  // Registers 17 and 18. Register 18 lies past the two identity registers, so the drive must
  // answer with an exception.
  const auto beyond = RunCommand(Mbpoll("-t 3 -r 17 -c 2"));
  EXPECT_NE(beyond.output.find("Illegal data address"), std::string::npos) << beyond.output;
  StopServer();
  // 0x84 is function 04 with its top bit set, the Modbus exception reply, and 02 is the illegal
  // data address code.
  EXPECT_NE(log_.str().find("tx 01 84 02"), std::string::npos);
}

TEST_F(PtyConformanceTest, PymodbusReadsAndWritesLikeTheTool) {
  KV8_REQUIRE_PEER("/usr/bin/python3 -c 'import pymodbus.client, serial, serial_asyncio'",
                   "pymodbus, pyserial or serial-asyncio for /usr/bin/python3");
  const auto run = RunCommand(std::string("timeout 60 /usr/bin/python3 ") + PYMODBUS_MASTER_PATH +
                              " " + pty_->SlavePath());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::istringstream lines(run.output);
  std::string line;
  std::map<std::string, std::vector<std::string>> replies;
  // Each output line is a name followed by words, gathered per name. A name seen twice would
  // append to the same list.
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    std::string word;
    while (words >> word)
      replies[name].push_back(word);
  }
  ASSERT_EQ(replies["status"].size(), 16u) << run.output;
  EXPECT_EQ(std::stol(replies["status"][1]) & ~0x0001, 0x0004);
  // 261 and 4097 are 0x0105 and 0x1001, the same identity mbpoll reads.
  EXPECT_EQ(replies["identity"], (std::vector<std::string>{"261", "4097"}));
  EXPECT_EQ(replies["write-parameter"], std::vector<std::string>{"ok"}) << run.output;
  EXPECT_EQ(replies["write-target"], std::vector<std::string>{"ok"}) << run.output;
  // 45 holding registers from 0 on, enough to reach 43 and 44.
  ASSERT_EQ(replies["parameters"].size(), 45u) << run.output;
  EXPECT_EQ(replies["parameters"][13], "1500");
  EXPECT_EQ(replies["parameters"][43], "1");
  // 1 and 34464 are the high and low words of 100000, as written by the script.
  EXPECT_EQ(replies["parameters"][44], "34464");
  ASSERT_FALSE(replies["beyond"].empty()) << run.output;
  EXPECT_EQ(replies["beyond"].front(), "error") << run.output;
  StopServer();
  const std::string log = log_.str();
  EXPECT_NE(log.find("rx 01 06 00 0D 05 DC"), std::string::npos) << log;
  EXPECT_NE(log.find("rx 01 10 00 2B 00 02 04 00 01 86 A0"), std::string::npos) << log;
}

}  // namespace
}  // namespace kv8::sim
