// kv8-sim as the technician starts it: one command, its port on the first line, served until
// SIGINT or SIGTERM, and open to the tool closing and reopening the port as often as it likes.

#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ExternalTools.h"
#include "platform/PosixSerialDevice.h"
#include "platform/PosixSerialSystem.h"
#include "platform/SimulatorLinks.h"
#include "sim/SlaveCrc.h"

namespace kv8::sim {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class SimProcessTest : public ::testing::Test {
 protected:
  // The random suffix keeps parallel or leftover runs from sharing a runtime folder.
  void SetUp() override {
    runtime_ =
        fs::temp_directory_path() / ("kv8-sim-run-" + std::to_string(std::random_device{}()));
    fs::create_directories(runtime_);
  }
  void TearDown() override { fs::remove_all(runtime_); }

  // The simulator's path becomes the first argument. XDG_RUNTIME_DIR points at runtime_, so the
  // default links are made in LinkFolder() and not in the user's own runtime folder.
  std::unique_ptr<testing::ChildProcess> Start(std::vector<std::string> options = {}) {
    options.insert(options.begin(), KV8_SIM_PATH);
    return std::make_unique<testing::ChildProcess>(
        options, std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.string()});
  }

  std::string LinkFolder() const { return (runtime_ / "kv8-sim").string(); }

  fs::path runtime_;
};

// The tool's own device: exclusive open, 9600 baud 8E1, the port driver's timeouts.
std::unique_ptr<platform::PosixSerialDevice> OpenLikeTheTool(const std::string& port) {
  // Open gives null on failure. The caller asserts on that, and no settings are applied then.
  auto device = platform::PosixSerialDevice::Open(port);
  if (!device) return nullptr;
  platform::LineSettings settings;
  // The current settings are read first, so the fields left alone keep the port's own values.
  device->GetLineSettings(settings);
  settings.baudRate = 9600;
  settings.byteSize = 8;
  settings.parity = 2;
  settings.stopBits = 0;
  device->SetLineSettings(settings);
  device->SetTimeouts(platform::Timeouts{15, 1, 250, 0, 0});
  return device;
}

// A CRC is appended to request, and then up to `expected` bytes are read. The reply is cut to what
// arrived, so a silent node gives an empty vector. The write's result is not checked; a failed
// write also shows up as a short reply.
Bytes Exchange(platform::SerialDevice& device, Bytes request, uint32_t expected) {
  AppendSlaveCrc(request);
  uint32_t written = 0;
  device.Write(request.data(), static_cast<uint32_t>(request.size()), written);
  Bytes reply(expected);
  uint32_t got = 0;
  device.Read(reply.data(), expected, got);
  reply.resize(got);
  return reply;
}

// A Modbus RTU request to node 1: function 4 reads input registers, starting at 16, count 2. The
// reply is 9 bytes: address, function, byte count, 4 data bytes and a 2-byte CRC.
const Bytes kIdentity = {0x01, 0x04, 0x00, 0x10, 0x00, 0x02};

TEST_F(SimProcessTest, PrintsItsPortServesReopensAndEndsCleanlyOnSigterm) {
  auto sim = Start();
  const auto port = sim->ReadLine(10000);
  ASSERT_TRUE(port) << "no port printed";
  // Without --link, the first link in LinkFolder() ends in -0.
  EXPECT_EQ(*port, LinkFolder() + "/kv8-sim-0");
  ASSERT_TRUE(fs::is_symlink(*port));
  // The link points at a pseudo-terminal, which is what the tool opens as its serial port.
  EXPECT_TRUE(fs::read_symlink(*port).string().starts_with("/dev/pts/"));

  Bytes expected = {0x01, 0x04, 0x04, 0x01, 0x05, 0x10, 0x01};
  AppendSlaveCrc(expected);
  // The tool closes and reopens its port after every bad reply; the drive must not mind.
  for (int round = 0; round < 20; ++round) {
    auto device = OpenLikeTheTool(*port);
    ASSERT_TRUE(device) << "round " << round;
    EXPECT_EQ(Exchange(*device, kIdentity, 9), expected) << "round " << round;
    // Every round opens and closes the port on the same link, so the simulator has to take a new
    // client 20 times without restarting.
    EXPECT_TRUE(device->Close());
  }
  ASSERT_TRUE(sim->Signal(SIGTERM));
  EXPECT_EQ(sim->Wait(10000), 0);
  // symlink_status does not follow the link, so a dangling link left behind would still count as
  // existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(*port)));
}

TEST_F(SimProcessTest, EndsCleanlyOnSigintWithAClientStillAttached) {
  // --link sets the exact path that is printed, and --node 7 makes node 1 go unanswered.
  auto sim = Start({"--link", (runtime_ / "drive").string(), "--node", "7"});
  const auto port = sim->ReadLine(10000);
  ASSERT_TRUE(port);
  EXPECT_EQ(*port, (runtime_ / "drive").string());
  auto device = OpenLikeTheTool(*port);
  ASSERT_TRUE(device);
  // No reply arrives within the read timeout, so Exchange returns an empty vector.
  EXPECT_EQ(Exchange(*device, kIdentity, 9), Bytes{});  // node 1 is not there
  EXPECT_EQ(Exchange(*device, {0x07, 0x04, 0x00, 0x10, 0x00, 0x02}, 9).size(), 9u);
  ASSERT_TRUE(sim->Signal(SIGINT));
  // The device is still open at this point, yet SIGINT must still end the simulator with status 0
  // and remove the link.
  EXPECT_EQ(sim->Wait(10000), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(*port)));
}

// SIGKILL leaves the link behind, and its terminal's number may go to another terminal: the link
// is stale at once (neither listed nor opened), and the next simulator removes it.
TEST_F(SimProcessTest, ALinkLeftBySigkillIsStaleAndTheNextSimulatorReplacesIt) {
  auto killed = Start();
  const auto port = killed->ReadLine(10000);
  ASSERT_TRUE(port);
  // While the simulator runs, its link is not stale.
  EXPECT_FALSE(platform::IsStaleSimulatorLink(*port, LinkFolder()));
  ASSERT_TRUE(killed->Signal(SIGKILL));
  // The exit status is ignored here, since SIGKILL gives no clean exit.
  killed->Wait(10000);
  ASSERT_TRUE(fs::is_symlink(*port));
  EXPECT_TRUE(platform::IsStaleSimulatorLink(*port, LinkFolder()));
  platform::PosixPortRoots roots;
  roots.simulatorLinkFolder = LinkFolder();
  platform::PosixSerialSystem system(roots);
  // The serial system refuses to open a stale link rather than open whatever terminal now has that
  // number.
  EXPECT_EQ(system.Open(*port), nullptr);

  auto next = Start();
  const auto nextPort = next->ReadLine(10000);
  ASSERT_TRUE(nextPort);
  // The next simulator takes the same name by removing the stale link.
  EXPECT_EQ(*nextPort, *port);
  EXPECT_FALSE(platform::IsStaleSimulatorLink(*nextPort, LinkFolder()));
  ASSERT_TRUE(next->Signal(SIGTERM));
  EXPECT_EQ(next->Wait(10000), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(*port)));
}

TEST_F(SimProcessTest, AnswersMbpoll) {
  // Skips the test when mbpoll is not installed.
  KV8_REQUIRE_PEER("command -v mbpoll", "mbpoll");
  auto sim = Start({"--model", "33", "--sw", "2.1"});
  const auto port = sim->ReadLine(10000);
  ASSERT_TRUE(port);
  const auto run = testing::RunCommand(
      "timeout 20 mbpoll -m rtu -b 9600 -P none -a 1 -0 -1 -o 2 -t 3 -r 16 -c 2 " + *port);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(testing::MbpollValues(run.output), (std::vector<long>{0x0201, 0x2101}));
  sim->Signal(SIGTERM);
  EXPECT_EQ(sim->Wait(10000), 0);
}

TEST_F(SimProcessTest, StoredParametersSurviveARestartWithAStateFile) {
  const std::string state = (runtime_ / "drive.state").string();
  {
    auto sim = Start({"--state", state});
    const auto port = sim->ReadLine(10000);
    ASSERT_TRUE(port);
    auto device = OpenLikeTheTool(*port);
    ASSERT_TRUE(device);
    // 0x04D2 is 1234, written by function 6 to register 13. The reply echoes the request, 8 bytes
    // with its CRC.
    EXPECT_EQ(Exchange(*device, {0x01, 0x06, 0x00, 0x0D, 0x04, 0xD2}, 8).size(), 8u);  // 1234
    EXPECT_EQ(Exchange(*device, {0x01, 0x06, 0x00, 0x2A, 0x02, 0x04}, 8).size(), 8u);  // store
    EXPECT_EQ(Exchange(*device, {0x01, 0x06, 0x00, 0x2A, 0x00, 0x04}, 8).size(), 8u);
    device->Close();
    sim->Signal(SIGTERM);
    EXPECT_EQ(sim->Wait(10000), 0);
  }
  // The state file exists only after the first simulator has ended.
  ASSERT_TRUE(fs::exists(state));
  auto sim = Start({"--state", state});
  const auto port = sim->ReadLine(10000);
  ASSERT_TRUE(port);
  auto device = OpenLikeTheTool(*port);
  ASSERT_TRUE(device);
  Bytes expected = {0x01, 0x03, 0x02, 0x04, 0xD2};
  AppendSlaveCrc(expected);
  // Function 3 reads register 13 back. The 7-byte reply carries 1234, so the stored value was
  // reloaded from the state file.
  EXPECT_EQ(Exchange(*device, {0x01, 0x03, 0x00, 0x0D, 0x00, 0x01}, 7), expected);
}

TEST_F(SimProcessTest, HelpAndBadOptions) {
  const auto help = testing::RunCommand(std::string(KV8_SIM_PATH) + " --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--speed-factor"), std::string::npos);
  const auto bad = testing::RunCommand(std::string(KV8_SIM_PATH) + " --node 0");
  // A refused option ends the simulator with status 2, and the output names the option.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("--node"), std::string::npos);
}

}  // namespace
}  // namespace kv8::sim
