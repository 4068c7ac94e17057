// The firmware transfer as the tool loop runs it, in virtual time against the in-process
// simulated drive: a close the technician gives while a record is on the wire is served as soon
// as that record is done, whether the records go one per tick or, on the fast link, one per idle
// step between ticks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "forms/UiEvent.h"
#include "forms/VirtualTime.h"
#include "platform/FakeSerial.h"
#include "platform/HostInfo.h"
#include "sim/SimulatedDrive.h"
#include "ui/Tool.h"

namespace kv8::ui {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using forms::UiEvent;

const std::vector<Bytes> kRecords = {
    {'S', '1', 2, 0x01, 0x02},
    {'S', '2', 2, 0x03, 0x04},
    {'S', '3', 2, 0x05, 0x06},
    {'S', '7', 0},
};

struct CloseCase {
  const char* name;
  bool fast;
};

const CloseCase kCloses[] = {
    {"Default", false},
    {"Fast", true},
};

class FirmwareLoopClose : public testing::TestWithParam<CloseCase> {
 protected:
  FirmwareLoopClose() {
    file = fs::temp_directory_path() / ("kv8-loop-" + std::to_string(std::random_device{}()));
    std::ofstream stream(file, std::ios::binary);
    for (const Bytes& record : kRecords)
      stream.write(reinterpret_cast<const char*>(record.data()),
                   static_cast<std::streamsize>(record.size()));
  }
  ~FirmwareLoopClose() override { fs::remove(file); }

  platform::VirtualClock clock;
  platform::FakeSerialSystem serial{clock};
  platform::FakeLine& line = serial.AddLine("SIM");
  sim::SimulatedDrive drive{clock, line};
  platform::FixedHostInfo host{"TEST"};
  Tool tool{{clock, serial, host}};
  fs::path file;
};

TEST_P(FirmwareLoopClose, ServedAsSoonAsTheRecordOnTheWireIsDone) {
  forms::Application& app = tool.application;
  tool.Start();
  app.Dispatch(UiEvent::Type("ComboBox1", "SIM"));
  app.Dispatch(UiEvent::Check("CheckBox17", GetParam().fast));  // "Collegamento veloce"
  app.Dispatch(UiEvent::Click("Button1"));
  app.Dispatch(UiEvent::Expand("CategoryPanel6"));
  app.Dispatch(UiEvent::Click("Button4"));
  app.Dispatch(UiEvent::DialogAccept("OpenDialog2", file.string()));
  app.Dispatch(UiEvent::Click("Button5"));
  ASSERT_TRUE(tool.pollState.FirmwareTransferActive);
  drive.TakeReceivedFrames();

  // The close arrives while the second record is reaching the drive.
  int records = 0;
  drive.SetMonitor([&](sim::SimulatedDrive::Direction direction, std::span<const uint8_t> bytes,
                       platform::Duration) {
    if (direction == sim::SimulatedDrive::Direction::ToDrive && !bytes.empty() && bytes[0] == 'S' &&
        ++records == 2) {
      tool.loop.Post(UiEvent::CloseWindow("Form1"));
    }
  });
  forms::RunFor(tool.loop, clock, platform::Milliseconds(2000));

  EXPECT_TRUE(tool.loop.Stopped());
  EXPECT_EQ(drive.TakeReceivedFrames(), (std::vector<Bytes>{kRecords[0], kRecords[1]}));
  EXPECT_TRUE(tool.pollState.FirmwareTransferActive);
  EXPECT_FALSE(tool.pollState.UpgradeCompleted);
}

INSTANTIATE_TEST_SUITE_P(Modes, FirmwareLoopClose, testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv8::ui
