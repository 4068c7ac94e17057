/*
 * Tests opening a serial line through the port driver against a fake serial system on a virtual
 * clock, and the text given for a port that would not open. OpenLine reports the open and the
 * settings step apart, in opened and configured, with the failure reason taken from the open.
 * OpenBootLine uses a fixed line whatever settings the device refuses. PortFailureText gives
 * Italian or English depending on its second argument.
 */
#include "drive/LineOpening.h"

#include <gtest/gtest.h>

#include "drive/BootLoader.h"
#include "drive/PortFailureText.h"
#include "platform/Clock.h"
#include "platform/FakeSerial.h"

namespace kv8::drive {
namespace {

using Setting = platform::FakeLine::Setting;

// Members are built in declaration order, so the fake system exists before COM1 is added to it and
// before the driver takes the system.
class LineOpeningTest : public ::testing::Test {
 protected:
  platform::VirtualClock clock;
  platform::FakeSerialSystem system{clock};
  platform::FakeLine& line = system.AddLine("COM1");
  link::PortDriver driver{system};
};

const LineSetup k19200Odd2 = {
    .portName = "COM1", .baudRate = 19200, .byteSize = 7, .parityCode = 1, .stopBitsCode = 2};

TEST_F(LineOpeningTest, OpensTheNamedPortAtTheGivenLine) {
  const LineOpening opening = OpenLine(driver, 0, k19200Odd2);
  EXPECT_TRUE(opening.Good());
  ASSERT_TRUE(line.IsOpen());
  EXPECT_EQ(line.DeviceSettings().baudRate, 19200u);
  EXPECT_EQ(line.DeviceSettings().byteSize, 7);
  EXPECT_EQ(line.DeviceSettings().parity, 1);
  EXPECT_EQ(line.DeviceSettings().stopBits, 2);

  // Opening again closes the port first and takes the new line; stop bits left out stay.
  LineSetup again = k19200Odd2;
  again.baudRate = 9600;
  again.stopBitsCode.reset();
  EXPECT_TRUE(OpenLine(driver, 0, again).Good());
  EXPECT_EQ(line.OpenCount(), 2);
  EXPECT_EQ(line.DeviceSettings().baudRate, 9600u);
  EXPECT_EQ(line.DeviceSettings().stopBits, 2);
}

TEST_F(LineOpeningTest, AFailedOpenSaysWhyAndSetsNothing) {
  LineSetup missing = k19200Odd2;
  missing.portName = "COM7";
  const LineOpening opening = OpenLine(driver, 0, missing);
  EXPECT_NE(opening.opened, link::kCommOk);
  // No setting is tried after a failed open, so configured keeps its kCommOk value.
  EXPECT_EQ(opening.configured, link::kCommOk);
  EXPECT_EQ(opening.failure.reason, platform::OpenFailureReason::NoSuchPort);
  EXPECT_EQ(PortFailureText(opening.failure, true), "No such port");
}

TEST_F(LineOpeningTest, ARefusedSettingLeavesThePortOpenForTheCallerToDecide) {
  // Only the parity setting is refused, and the open itself succeeds.
  line.RefuseSetting(Setting::Parity, true);
  const LineOpening opening = OpenLine(driver, 0, k19200Odd2);
  EXPECT_EQ(opening.opened, link::kCommOk);
  EXPECT_NE(opening.configured, link::kCommOk);
  EXPECT_TRUE(line.IsOpen());
  // The boot loader's line is fixed: a refusal there is no reason to stop.
  EXPECT_TRUE(OpenBootLine(driver, "COM1").Good());
  // The boot line's fixed baud rate replaces the 19200 set above, even with parity still refused.
  EXPECT_EQ(line.DeviceSettings().baudRate, 9600u);
}

TEST(PortFailureTextTest, EachReasonInBothLanguagesWithTheHolder) {
  struct Case {
    platform::OpenFailure failure;
    const char* italian;
    const char* english;
  };
  // With a holder process of 0 the text names no process, and a reason of None gets a general
  // text.
  const Case cases[] = {
      {{platform::OpenFailureReason::Busy, 4242},
       "Porta occupata (in uso dal processo 4242)",
       "Port busy (held by process 4242)"},
      {{platform::OpenFailureReason::Busy, 0}, "Porta occupata", "Port busy"},
      {{platform::OpenFailureReason::PermissionDenied, 0},
       "Accesso alla porta negato (l'utente deve essere nel gruppo dialout)",
       "Permission denied (the user must be in the dialout group)"},
      {{platform::OpenFailureReason::None, 0}, "La porta non si apre", "Cannot be opened"},
  };
  for (const Case& c : cases) {
    // false selects the Italian text and true the English.
    EXPECT_EQ(PortFailureText(c.failure, false), c.italian);
    EXPECT_EQ(PortFailureText(c.failure, true), c.english);
  }
}

}  // namespace
}  // namespace kv8::drive
