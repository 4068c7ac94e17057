// A drive that answers every request correctly but 400 ms late, on a pseudo-terminal: after its
// own read has given up. Whatever the link or kv8ctl reports, no call may come back with the data
// or the echo of another request.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "integration/Kv8ctlProcess.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/PosixSerialSystem.h"
#include "unit/link/LinkTestBench.h"
#include "unit/platform/PseudoTerminal.h"

namespace kv8 {
namespace {

using Bytes = std::vector<uint8_t>;
using link::testsupport::WithCrc;
using std::chrono::milliseconds;
using SteadyTime = std::chrono::steady_clock::time_point;

constexpr milliseconds kLate{400};
constexpr size_t kRequestBytes = 8;

// Reads answer each register with the number of the first register asked, so that data tell
// whose they are; a single write is echoed.
Bytes AnswerTo(const Bytes& request) {
  if (request[1] == 0x06) return WithCrc({request.begin(), request.begin() + 6});
  const uint8_t count = request[5];
  Bytes reply = {request[0], request[1], static_cast<uint8_t>(2 * count)};
  for (uint8_t i = 0; i < count; ++i) {
    reply.push_back(request[2]);
    reply.push_back(request[3]);
  }
  return WithCrc(reply);
}

class LatePtyDrive {
 public:
  explicit LatePtyDrive(testing::PseudoTerminal& pty) : pty_(pty), thread_([this] { Run(); }) {}
  ~LatePtyDrive() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run() {
    Bytes request;
    std::deque<std::pair<SteadyTime, Bytes>> due;
    while (!stop_) {
      while (!due.empty() && due.front().first <= std::chrono::steady_clock::now()) {
        pty_.Send(due.front().second);
        due.pop_front();
      }
      // While no process holds the terminal's other end the master reports a hang-up at once.
      const Bytes got = pty_.Receive(kRequestBytes - request.size(), 5);
      if (got.empty()) std::this_thread::sleep_for(milliseconds(2));
      request.insert(request.end(), got.begin(), got.end());
      if (request.size() < kRequestBytes) continue;
      due.emplace_back(std::chrono::steady_clock::now() + kLate, AnswerTo(request));
      request.clear();
    }
  }

  testing::PseudoTerminal& pty_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class LateDriveTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pty.IsOpen()); }

  testing::PseudoTerminal pty;
  LatePtyDrive drive{pty};
};

// Repeated calls of one shape in one process, each asking for something else.
TEST_F(LateDriveTest, NoCallReturnsAnotherRequestsData) {
  platform::PosixSerialSystem system;
  platform::RealClock clock;
  link::Link link(system, clock);
  ASSERT_EQ(link.driver.SetPortName(pty.SlavePath(), 0), link::kCommOk);
  ASSERT_EQ(link.driver.OpenPort(0), link::kCommOk);
  ASSERT_EQ(link.driver.SetBaudRate(9600, 0), link::kCommOk);
  link.transactions.MarkConnected();
  link.transactions.SetNodeId(1);

  struct Case {
    const char* name;
    std::function<link::CommResult(link::RegisterTransactions&, int32_t)> call;
    size_t valueAt;  // where the reply frame carries k
  };
  const Case cases[] = {
      {"input reads", [](auto& t, int32_t k) { return t.ReadInputRegisters(k, 1); }, 4},
      {"single writes", [](auto& t, int32_t k) { return t.WriteRegister(42, k); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t k = 1; k <= 4; ++k) {
      SCOPED_TRACE(k);
      const link::CommResult result = c.call(link.transactions, k);
      EXPECT_NE(result, link::kCommOk);
      if (result == link::kCommOk) {
        EXPECT_EQ(link.framing.ReplyFrame().bytes[c.valueAt], k);
      }
    }
  }
}

// One kv8ctl after another, of the same shape: the second must not print the first one's
// registers, nor report success on the first one's echo.
TEST_F(LateDriveTest, Kv8ctlPairsNeverShowTheEarlierReply) {
  const auto run = [&](std::vector<std::string> command) {
    std::vector<std::string> arguments = {"--port", pty.SlavePath(), "--parity", "no"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return testing::RunKv8ctl(arguments);
  };
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const testing::ProcessResult read = run({"read-input", std::to_string(k), "1"});
    EXPECT_EQ(read.exitCode, 1) << read.out << read.err;
    if (read.exitCode == 0) {
      const std::string own = "input " + std::to_string(k) + " = " + std::to_string(k) + " ";
      EXPECT_EQ(read.out.rfind(own, 0), 0u) << read.out;
    }
  }
  for (int value = 4; value <= 5; ++value) {
    SCOPED_TRACE(value);
    const testing::ProcessResult write = run({"write", "42", std::to_string(value)});
    EXPECT_EQ(write.exitCode, 1) << write.out << write.err;
  }
}

}  // namespace
}  // namespace kv8
