// The simulated drive served on a pseudo-terminal, with a client that reads when it chooses.

#include "sim/PtyServer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "SimFrames.h"
#include "platform/Clock.h"
#include "platform/PseudoTerminalMaster.h"
#include "sim/DriveBus.h"
#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"

namespace kv8::sim {
namespace {

using testing::Request;
using testing::WithCrc;

class PtyServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pty_ = platform::PseudoTerminalMaster::Open();
    ASSERT_TRUE(pty_) << "no pseudo-terminal";
    client_ = ::open(pty_->SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(client_, 0);
    bus_.Attach(model_, responder_);
    server_ = std::make_unique<PtyServer>(*pty_, bus_, clock_);
  }

  void TearDown() override {
    if (client_ >= 0) ::close(client_);
  }

  void Send(const std::vector<uint8_t>& frame) {
    ASSERT_EQ(::write(client_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  }

  size_t Unread() const {
    int count = 0;
    return ::ioctl(client_, FIONREAD, &count) == 0 ? static_cast<size_t>(count) : 0;
  }

  // Serves until the client has `bytes` unread bytes, or gives up after a generous bound.
  void ServeUntilUnread(size_t bytes) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Unread() < bytes && std::chrono::steady_clock::now() < giveUp) {
      ASSERT_TRUE(server_->Serve(platform::Milliseconds(5)));
    }
  }

  std::vector<uint8_t> ReadAll() {
    std::vector<uint8_t> bytes(Unread());
    if (!bytes.empty()) {
      const ssize_t n = ::read(client_, bytes.data(), bytes.size());
      bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    return bytes;
  }

  platform::RealClock clock_;
  DriveModel model_;
  DriveResponder responder_{model_};
  DriveBus bus_;
  std::unique_ptr<platform::PseudoTerminalMaster> pty_;
  std::unique_ptr<PtyServer> server_;
  int client_ = -1;
};

// A drive has no way into the master's input queue: a reply the master has not read yet is still
// there, in front of the next one, when the master sends its next request.
TEST_F(PtyServerTest, AReplyTheClientHasNotReadSurvivesTheNextRequest) {
  const std::vector<uint8_t> identity = WithCrc({0x01, 0x04, 0x04, 0x01, 0x05, 0x10, 0x01});
  const std::vector<uint8_t> alarmWord = WithCrc({0x01, 0x04, 0x02, 0x00, 0x00});

  Send(Request(1, 0x04, 16, 2));
  ServeUntilUnread(identity.size());
  ASSERT_EQ(Unread(), identity.size());

  Send(Request(1, 0x04, 0, 1));
  ServeUntilUnread(identity.size() + alarmWord.size());

  std::vector<uint8_t> expected = identity;
  expected.insert(expected.end(), alarmWord.begin(), alarmWord.end());
  EXPECT_EQ(ReadAll(), expected);
}

}  // namespace
}  // namespace kv8::sim
