/*
 * Drives the 200 ms tick of PollCycle against the declared windows. It checks which panel cycle
 * runs, how the tick first switches the drive's test mode on or off, and what the link counter
 * labels show. Each panel cycle is replaced by a lambda that appends its name to ran, so the
 * cycles of one or more ticks compare as one string. The link is never connected, so the test-mode
 * write is refused at once. The tick's decisions therefore show only in DriveTestMode, the mode
 * word image and the test groups.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "connection/PollCycle.h"
#include "drive/RegisterMap.h"
#include "forms/Application.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/FakeSerial.h"
#include "ui/Windows.h"
#include "unit/link/LinkProbe.h"

namespace kv8::connection {
namespace {

// These are the six panels; Activate enables exactly one of them.
constexpr std::string_view kPanels[] = {
    "ConfigurazioneSeriale", "ModalitaOperativa", "Parametri",
    "Monitor_Messaggi",      "Test_Interno",      "Upgrade_Firmware"};

// The tick against the real windows, with counting panel cycles. The link is never connected,
// so the handover's write is refused at once and the tick's decisions show in the state alone.
class PollCycleTest : public ::testing::Test {
 protected:
  PollCycleTest() {
    // The trailing space lets several ticks read as "operating operating ".
    poll.cycles.OperatingModeCycle = [this] { ran += "operating "; };
    poll.cycles.EncoderTestCycle = [this] { ran += "test "; };
    poll.cycles.ParametersCycle = [this] { ran += "parameters "; };
    poll.cycles.FirmwareCycle = [this] { ran += "firmware "; };
  }

  void Activate(std::string_view active) {
    for (std::string_view panel : kPanels)
      application.Get(panel).SetEnabled(panel == active);
  }

  bool TestGroupsShown() { return application.Get("GroupBox6").Visible(); }

  platform::VirtualClock clock;
  platform::FakeSerialSystem serial{clock};
  forms::Application application{ui::DeclareWindows};
  link::Link link{serial, clock};
  ConnectionState connection;
  PollState state;
  // It is declared last, so every member it takes is built before it.
  PollCycle poll{application, link, connection, state};
  std::string ran;
};

struct DispatchCase {
  const char* name;
  std::string_view panel;
  bool reservedAccess;
  bool testModeBefore;
  bool linkBusy;
  bool firmwareTransferActive;
  const char* cyclesRun;
  bool testModeAfter;
};

// Per these rows, a panel with a cycle wants test mode on only for the test panel with reserved
// access, and off everywhere else. When the wanted mode differs from the current one, the tick
// switches it and runs no cycle, unless the link is busy or a transfer is active. The serial and
// monitor panels run nothing and keep the mode they had.
const DispatchCase kDispatch[] = {
    {"SerialPanelHasNoCycle", "ConfigurazioneSeriale", true, false, false, false, "", false},
    {"MonitorPanelHasNoCycle", "Monitor_Messaggi", true, true, false, false, "", true},
    {"OperatingCycleRuns", "ModalitaOperativa", false, false, false, false, "operating ", false},
    {"ParametersCycleRuns", "Parametri", false, false, false, false, "parameters ", false},
    {"FirmwareCycleRuns", "Upgrade_Firmware", false, false, false, false, "firmware ", false},
    // The handover ends the cycle for its tick.
    {"OperatingHandsOverInstead", "ModalitaOperativa", false, true, false, false, "", false},
    {"ParametersHandsOverInstead", "Parametri", false, true, false, false, "", false},
    {"FirmwareHandsOverInstead", "Upgrade_Firmware", false, true, false, false, "", false},
    {"TestPanelHandsOverFirst", "Test_Interno", true, false, false, false, "", true},
    {"TestCycleRunsInTestMode", "Test_Interno", true, true, false, false, "test ", true},
    // Enabled or not, the test panel is never served without reserved access.
    {"NoTestCycleWithoutAccess", "Test_Interno", false, false, false, false, "", false},
    // A busy link or a firmware transfer postpones the handover; the cycle does its own work.
    {"BusyLinkPostponesHandoverOff", "ModalitaOperativa", false, true, true, false, "operating ",
     true},
    {"BusyLinkPostponesHandoverOn", "Test_Interno", true, false, true, false, "test ", false},
    {"TransferPostponesHandoverOff", "Upgrade_Firmware", false, true, false, true, "firmware ",
     true},
    {"TransferPostponesHandoverOn", "Test_Interno", true, false, false, true, "test ", false},
};

class PollCycleDispatch : public PollCycleTest, public testing::WithParamInterface<DispatchCase> {};

TEST_P(PollCycleDispatch, RunsTheEnabledPanelsCycleAfterTheHandover) {
  const DispatchCase& c = GetParam();
  Activate(c.panel);
  connection.ReservedAccess = c.reservedAccess ? 1 : 0;
  state.DriveTestMode = c.testModeBefore;
  // LinkProbe sets the busy flag directly, without a transaction in flight.
  link::LinkProbe::LinkBusy(link.transactions) = c.linkBusy ? 1 : 0;
  state.FirmwareTransferActive = c.firmwareTransferActive;
  // The mode word image starts in agreement with DriveTestMode, so its test bit after the tick
  // shows whether the handover changed it.
  link.transactions.SetModeWord(c.testModeBefore ? drive::mode::kTestModeBit : 0);

  poll.Timer_200msTimer();

  EXPECT_EQ(ran, c.cyclesRun);
  EXPECT_EQ(state.DriveTestMode, c.testModeAfter);
  EXPECT_EQ((link.transactions.ModeWord() & drive::mode::kTestModeBit) != 0, c.testModeAfter);
  if (c.testModeBefore != c.testModeAfter) {
    // The groups follow the handover even though its write was refused.
    EXPECT_EQ(TestGroupsShown(), c.testModeAfter);
  }
}

// Each instance is named after its case, so a failure names its row.
INSTANTIATE_TEST_SUITE_P(Cases, PollCycleDispatch, testing::ValuesIn(kDispatch),
                         [](const testing::TestParamInfo<DispatchCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PollCycleTest, PostponedHandoverHappensOnTheFirstFreeTick) {
  Activate("ModalitaOperativa");
  state.DriveTestMode = true;
  // kPcControl is set as well, to show that the handover clears only the test bit.
  link.transactions.SetModeWord(drive::mode::kTestModeBit | drive::mode::kPcControl);
  state.FirmwareTransferActive = true;
  // A transfer is active, so the handover waits and the operating cycle runs.
  poll.Timer_200msTimer();
  EXPECT_TRUE(state.DriveTestMode);
  state.FirmwareTransferActive = false;
  // The transfer is over, so this tick switches test mode off and runs no cycle; ran still holds
  // only one entry.
  poll.Timer_200msTimer();
  EXPECT_FALSE(state.DriveTestMode);
  // Only the test-mode bit is taken out of the image.
  EXPECT_EQ(link.transactions.ModeWord(), uint32_t{drive::mode::kPcControl});
  EXPECT_EQ(ran, "operating ");
  poll.Timer_200msTimer();
  EXPECT_EQ(ran, "operating operating ");
}

TEST_F(PollCycleTest, FiguresWrapAbove1000AndErrorsNever) {
  struct Case {
    int32_t transmitted, received, errors;
    const char *shownTransmitted, *shownReceived, *shownErrors;
  };
  // Transmitted and received counts above 1000 show as 0, for 1001 and 70000 alike. The error
  // count shows in full, as 250000 does.
  const Case cases[] = {
      {1000, 999, 1000, "1000", "999", "1000"},
      {1001, 1000, 1001, "0", "1000", "1001"},
      {1000, 1001, 250000, "1000", "0", "250000"},
      {70000, 5000, 0, "0", "0", "0"},
  };
  for (const Case& c : cases) {
    // LinkProbe writes the framing counters directly, in the order transmitted, received, errors.
    link::LinkProbe::Counters(link.framing) = {c.transmitted, c.received, c.errors};
    poll.Timer_200msTimer();
    EXPECT_EQ(application.Get("Label53").Caption(), c.shownTransmitted) << c.transmitted;
    EXPECT_EQ(application.Get("Label58").Caption(), c.shownReceived) << c.received;
    EXPECT_EQ(application.Get("Label93").Caption(), c.shownErrors) << c.errors;
  }
}

}  // namespace
}  // namespace kv8::connection
