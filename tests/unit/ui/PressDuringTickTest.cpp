// A press that comes while the tick's status read is on the line, as the tool loop serves it in
// virtual time against the in-process simulated drive: on the fast link the tick's own
// control-word write carries it, with no write of its own; by default it waits for the next tick.
// A press queued behind another command keeps its place.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <span>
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

using Bytes = std::vector<uint8_t>;
using forms::UiEvent;

// Requests without their CRC.
const Bytes kStatusRead = {0x01, 0x04, 0x00, 0x00, 0x00, 0x10};
const Bytes kReleased = {0x01, 0x06, 0x00, 0x2A, 0x00, 0x04};  // control word: stop released
const Bytes kJogPlus = {0x01, 0x06, 0x00, 0x2A, 0x00, 0x05};   // ... and jog + pressed
const Bytes kReadParameterError = {0x01, 0x04, 0x00, 0x08, 0x00, 0x02};
const Bytes kPcControlOn = {0x01, 0x06, 0x00, 0x29, 0x00, 0x02};

struct PressCase {
  const char* name;
  bool fast;
  std::vector<UiEvent> posted;  // while the tick's status read is on the line
  std::vector<Bytes> tick;      // the frames of that tick
  std::vector<Bytes> after;     // then, the commands left waiting ran
  std::vector<Bytes> nextTick;

  friend void PrintTo(const PressCase& param, std::ostream* out) { *out << param.name; }
};

const PressCase kCases[] = {
    {"FastTickCarriesIt",
     true,
     {UiEvent::MouseDown("SpeedButton1")},
     {kStatusRead, kJogPlus},
     {},
     {kStatusRead, kJogPlus}},
    {"DefaultWaitsForTheNextTick",
     false,
     {UiEvent::MouseDown("SpeedButton1")},
     {kStatusRead, kReleased},
     {},
     {kStatusRead, kJogPlus}},
    {"FastBehindAnotherCommandKeepsItsPlace",
     true,
     {UiEvent::Check("CheckBox14", true), UiEvent::MouseDown("SpeedButton1")},
     {kStatusRead, kReleased},
     {kPcControlOn, kReadParameterError, kJogPlus},
     {kStatusRead, kJogPlus}},
};

class PressDuringTickRead : public testing::TestWithParam<PressCase> {
 protected:
  // Every frame that reached the drive since the last call, without its CRC.
  std::vector<Bytes> Frames() {
    std::vector<Bytes> heads;
    for (Bytes& frame : drive.TakeReceivedFrames()) {
      frame.resize(frame.size() - 2);
      heads.push_back(frame);
    }
    return heads;
  }

  platform::VirtualClock clock;
  platform::FakeSerialSystem serial{clock};
  platform::FakeLine& line = serial.AddLine("SIM");
  sim::SimulatedDrive drive{clock, line};
  platform::FixedHostInfo host{"TEST"};
  Tool tool{{clock, serial, host}};
};

TEST_P(PressDuringTickRead, IsCarriedAsTheLinkAllows) {
  const PressCase& param = GetParam();
  drive.SetModelCode(17);  // variant 1: "PC control" is on offer
  forms::Application& app = tool.application;
  tool.Start();
  app.Dispatch(UiEvent::Type("ComboBox1", "SIM"));
  app.Dispatch(UiEvent::Check("CheckBox17", param.fast));  // "Collegamento veloce"
  app.Dispatch(UiEvent::Click("Button1"));
  app.Dispatch(UiEvent::Expand("CategoryPanel2"));
  forms::RunTicks(tool.loop, clock, 1);
  ASSERT_EQ(Frames().back(), kReleased);

  // Only the next tick: the time stands just before it, so no read between ticks comes first.
  clock.AdvanceTo(tool.loop.NextTickTime() - platform::Milliseconds(1));
  Frames();
  bool posted = false;
  drive.SetMonitor([&](sim::SimulatedDrive::Direction direction, std::span<const uint8_t> bytes,
                       platform::Duration) {
    if (direction != sim::SimulatedDrive::Direction::ToDrive || posted ||
        bytes.size() != kStatusRead.size() + 2 ||
        !std::equal(kStatusRead.begin(), kStatusRead.end(), bytes.begin())) {
      return;
    }
    posted = true;
    for (const UiEvent& event : param.posted)
      tool.loop.Post(event);
  });
  clock.AdvanceTo(tool.loop.NextTickTime());
  ASSERT_TRUE(tool.loop.RunDueTick());
  ASSERT_TRUE(posted);
  EXPECT_EQ(Frames(), param.tick);

  tool.loop.RunPendingEvents();
  EXPECT_EQ(Frames(), param.after);
  clock.AdvanceTo(tool.loop.NextTickTime());
  ASSERT_TRUE(tool.loop.RunDueTick());
  EXPECT_EQ(Frames(), param.nextTick);
}

INSTANTIATE_TEST_SUITE_P(Links, PressDuringTickRead, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv8::ui
