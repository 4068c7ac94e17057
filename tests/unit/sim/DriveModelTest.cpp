/*
 * Checks the simulated drive by replaying timed tables of register writes and expectations against
 * a DriveModel, plus a few direct tests. Each Case names a model code and a list of rows. RunCase
 * advances the model's clock to each row's absolute time and reads that row's input register,
 * together with the next one as a 32-bit value. It then performs the row's action or checks its
 * expectation. A parameterised suite runs every entry of kCases under its own name. Separate tests
 * cover parameter range errors, pinned and set registers, address ranges, boot entry, a failing
 * parameter store and the speed factor.
 */
#include "sim/DriveModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/RegisterMap.h"

namespace kv8::sim {
namespace {

// Control words as the tool writes them: bit 2 (stop released) set unless the stop is held.
constexpr uint16_t kRun = 0x0004;
// Each word below is kRun plus one more bit. For example, 0x0005 adds bit 0, 0x0006 adds bit 1,
// 0x000C adds bit 3 and 0x0084 adds bit 7, up to 0x1004 with bit 12.
constexpr uint16_t kJogPlus = 0x0005;
constexpr uint16_t kJogMinus = 0x0006;
constexpr uint16_t kReset = 0x000C;
constexpr uint16_t kStepMode = 0x0014;
constexpr uint16_t kStart = 0x0044;
constexpr uint16_t kEmergency = 0x0084;
constexpr uint16_t kWatchDog = 0x0104;
constexpr uint16_t kStore = 0x0204;
constexpr uint16_t kDefaults = 0x0404;
constexpr uint16_t kPresetLoad = 0x0804;
constexpr uint16_t kReleaseTorque = 0x1004;

// Write, WriteLong, Restart, Sensor, Pin, Unpin and SetInput act on the drive; the other ops check
// state. Keep and Kept share one remembered value per case.
enum class Op {
  Write,        // holding reg = a
  WriteLong,    // holding reg, reg+1 = a (32-bit, one write)
  Input,        // input reg == a
  InputRange,   // a <= input reg (signed 16-bit) <= b
  InputLong,    // a <= input reg:reg+1 (signed 32-bit) <= b
  BitsSet,      // input reg has every bit of a
  BitsClear,    // input reg has none of the bits of a
  Holding,      // holding reg == a
  HoldingLong,  // holding reg:reg+1 (signed 32-bit) == a
  Keep,         // remember input reg:reg+1
  Kept,         // input reg:reg+1 == what was remembered
  Position,     // a <= axis position (pulses, exact) <= b
  Restart,      // the drive starts again (firmware update), software version a
  Sensor,       // encoder sensor reg fails (a = 1) or recovers (a = 0)
  Pin,          // input reg pinned to a
  Unpin,        // input reg released
  SetInput,     // input reg set to a now
};

// ms is absolute simulated time from the drive's start, and rows must not go back in time. a and b
// default to zero, so rows that need only a register leave them out.
struct Row {
  int64_t ms;
  Op op;
  uint16_t reg = 0;
  int64_t a = 0;
  int64_t b = 0;
};

// Builders for the common ops; rows with the other ops are written as brace initialisers in the
// table.
Row Wr(int64_t ms, uint16_t reg, int64_t value) {
  return {ms, Op::Write, reg, value};
}
Row WrL(int64_t ms, uint16_t reg, int64_t value) {
  return {ms, Op::WriteLong, reg, value};
}
Row In(int64_t ms, uint16_t reg, int64_t value) {
  return {ms, Op::Input, reg, value};
}
Row InR(int64_t ms, uint16_t reg, int64_t lo, int64_t hi) {
  return {ms, Op::InputRange, reg, lo, hi};
}
Row InL(int64_t ms, uint16_t reg, int64_t lo, int64_t hi) {
  return {ms, Op::InputLong, reg, lo, hi};
}
Row Set(int64_t ms, uint16_t reg, int64_t mask) {
  return {ms, Op::BitsSet, reg, mask};
}
Row Clr(int64_t ms, uint16_t reg, int64_t mask) {
  return {ms, Op::BitsClear, reg, mask};
}
Row Hd(int64_t ms, uint16_t reg, int64_t value) {
  return {ms, Op::Holding, reg, value};
}
Row HdL(int64_t ms, uint16_t reg, int64_t value) {
  return {ms, Op::HoldingLong, reg, value};
}

// Registers and bits by name, so the table reads like the drive's manual.
constexpr uint16_t kAlarm = input::kAlarmWord;
constexpr uint16_t kStatus = input::kStatusWord;
constexpr uint16_t kPos = input::kActualPosition;
constexpr uint16_t kSpeed = input::kActualSpeed;
constexpr uint16_t kControl = holding::kControlWord;
constexpr uint16_t kMode = holding::kModeWord;
constexpr uint16_t kTarget = holding::kTargetPosition;

// The table uses model code 16 for the cases named Variant0 and 17 for those named Variant1.
struct Case {
  const char* name;
  uint8_t modelCode;
  std::vector<Row> rows;
};

// Lets googletest print a failing parameter as its case name instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The high word comes first, matching WriteLong. For example, Long(0xFFFF, 0xFFF1) is -15.
int32_t Long(uint16_t high, uint16_t low) {
  return static_cast<int32_t>((uint32_t{high} << 16) | low);
}

// Every row runs on one fresh drive built from a default setup, with only the model code changed.
void RunCase(const Case& c) {
  DriveSetup setup;
  setup.identity.modelCode = c.modelCode;
  DriveModel drive(setup);
  // Starts at 0, so a Kept row with no earlier Keep compares against zero.
  int32_t kept = 0;
  for (size_t i = 0; i < c.rows.size(); ++i) {
    const Row& r = c.rows[i];
    // The assert ends the case at the first row that goes back in time.
    ASSERT_TRUE(i == 0 || c.rows[i - 1].ms <= r.ms) << c.name << ": rows out of time order";
    SCOPED_TRACE(std::string(c.name) + ", row " + std::to_string(i) + " at " +
                 std::to_string(r.ms) + " ms");
    // The clock moves before the row acts. Rows sharing a time therefore see the same instant, and
    // each one sees the effect of the earlier rows at that time.
    drive.AdvanceTo(platform::Milliseconds(r.ms));
    // The input register is read for every row. On write rows reg is a holding address, and the
    // value read is not used.
    const uint16_t value = drive.Input(r.reg);
    // The pair is only read when reg+1 lies inside the input map; otherwise wide is 0.
    const int32_t wide = r.reg + 1 < input::kCount ? Long(value, drive.Input(r.reg + 1)) : 0;
    switch (r.op) {
      case Op::Write: {
        // The value is cut to 16 bits, so single-word rows must stay within 0..0xFFFF or be meant
        // as the low bits of a negative number.
        const uint16_t values[] = {static_cast<uint16_t>(r.a)};
        EXPECT_EQ(drive.WriteHolding(r.reg, values), WriteOutcome::Done);
        break;
      }
      case Op::WriteLong: {
        // The cast keeps two's complement. For example, -15 becomes 0xFFFFFFF1 and is written as
        // 0xFFFF then 0xFFF1.
        const auto raw = static_cast<uint32_t>(r.a);
        const uint16_t values[] = {static_cast<uint16_t>(raw >> 16), static_cast<uint16_t>(raw)};
        EXPECT_EQ(drive.WriteHolding(r.reg, values), WriteOutcome::Done);
        break;
      }
      case Op::Input:
        EXPECT_EQ(value, r.a) << "input " << r.reg;
        break;
      case Op::InputRange:
        // Read as signed, so a speed of -300, stored as 0xFED4, falls in a range such as
        // -305..-295.
        EXPECT_GE(static_cast<int16_t>(value), r.a) << "input " << r.reg;
        EXPECT_LE(static_cast<int16_t>(value), r.b) << "input " << r.reg;
        break;
      case Op::InputLong:
        EXPECT_GE(wide, r.a) << "input " << r.reg;
        EXPECT_LE(wide, r.b) << "input " << r.reg;
        break;
      case Op::BitsSet:
        // Every bit of the mask must be set. A mask of 0 always passes.
        EXPECT_EQ(value & r.a, r.a) << "input " << r.reg << " = 0x" << std::hex << value;
        break;
      case Op::BitsClear:
        EXPECT_EQ(value & r.a, 0) << "input " << r.reg << " = 0x" << std::hex << value;
        break;
      case Op::Holding:
        // Compares a holding register, not the input value read above.
        EXPECT_EQ(drive.Holding(r.reg), r.a) << "holding " << r.reg;
        break;
      case Op::HoldingLong:
        EXPECT_EQ(Long(drive.Holding(r.reg), drive.Holding(r.reg + 1)), r.a) << "holding " << r.reg;
        break;
      case Op::Keep:
        kept = wide;
        break;
      case Op::Kept:
        EXPECT_EQ(wide, kept) << "input " << r.reg;
        break;
      case Op::Position:
        // The axis position is compared as a double, so both bounds are exact pulse counts.
        EXPECT_GE(drive.Position(), static_cast<double>(r.a));
        EXPECT_LE(drive.Position(), static_cast<double>(r.b));
        break;
      case Op::Restart:
        // The register field is unused here; the new software version comes from a.
        drive.Restart(static_cast<uint16_t>(r.a));
        break;
      case Op::Sensor:
        // The sensor number travels in the register field, and a non-zero a means the sensor
        // fails.
        drive.SetSensorFault(r.reg, r.a != 0);
        break;
      case Op::Pin:
        drive.PinInput(r.reg, static_cast<uint16_t>(r.a));
        break;
      case Op::Unpin:
        drive.UnpinInput(r.reg);
        break;
      case Op::SetInput:
        drive.SetInput(r.reg, static_cast<uint16_t>(r.a));
        break;
    }
  }
}

// No fixture state is needed; each case builds its own drive in RunCase.
class DriveModelTable : public ::testing::TestWithParam<Case> {};

TEST_P(DriveModelTable, RegistersFollowTheCommands) {
  RunCase(GetParam());
}

// Status and alarm bits.
constexpr int64_t kInPosition = status::kInPosition;
constexpr int64_t kEnabled = status::kDriveEnabled;
constexpr int64_t kLimitPlus = status::kSoftLimitPlus;
constexpr int64_t kLimitMinus = status::kSoftLimitMinus;
constexpr int64_t kAlarmBit = status::kAlarm;
constexpr int64_t kRunning = status::kRunning;
constexpr int64_t kCommand = status::kCommandActive;
constexpr int64_t kReached = status::kTargetReached;

// Encoder steps at position 0: turn 100, step 0x123.
constexpr int64_t kEncoderStart = 100 * 4096 + 0x123;

// Each case starts from default parameters, and the rows' numbers lean on them. There are 1000
// pulses per revolution, so a 300 rpm jog runs at 5000 pulses/s. One encoder turn of 4096 steps is
// 1000 pulses, so a 1000-pulse step moves the turn count from 100 to 101. A jog step is 100 pulses
// and the soft limit deltas are 1000000. Command bits such as start, reset or preset load are
// written and then cleared 10 ms later by writing kRun again.
const Case kCases[] = {
    {"JogPlusRunsAtJogSpeedUntilReleased",
     16,
     {Wr(0, kControl, kRun), Wr(10, kControl, kJogPlus),
      // 300 rpm at 1000 pulses/rev: 5000 pulses/s after a 0.1 s ramp of 250 pulses.
      InR(510, kSpeed, 295, 305), Set(510, kStatus, kRunning | kCommand | kEnabled),
      Clr(510, kStatus, kInPosition), InL(510, kPos, 1900, 2500), Wr(1010, kControl, kRun),
      InL(1400, kPos, 4700, 5300), In(1400, kSpeed, 0), Clr(1400, kStatus, kRunning | kCommand),
      Set(1400, kStatus, kInPosition)}},
    {"JogMinusRunsNegative",
     16,
     {Wr(0, kControl, kRun), Wr(10, kControl, kJogMinus), InR(510, kSpeed, -305, -295),
      InL(510, kPos, -2500, -1900), Wr(1010, kControl, kRun), InL(1400, kPos, -5300, -4700)}},
    {"JogStepMovesOneStepPerPress",
     16,
     {Wr(0, kControl, kStepMode), Wr(10, kControl, kStepMode | 0x1), Wr(20, kControl, kStepMode),
      InL(400, kPos, 100, 100), Set(400, kStatus, kInPosition), Clr(400, kStatus, kCommand),
      // Held longer, a press is still one step.
      Wr(500, kControl, kStepMode | 0x2), InL(1000, kPos, 0, 0), Wr(1000, kControl, kStepMode),
      Wr(1010, kControl, kStepMode | 0x2), Wr(1020, kControl, kStepMode),
      InL(1500, kPos, -100, -100)}},
    {"StartMovesToTargetAndReportsArrival",
     16,
     {WrL(0, kTarget, 10000), Wr(0, kControl, kRun), Wr(10, kControl, kStart),
      Wr(20, kControl, kRun), Set(300, kStatus, kRunning | kCommand), Clr(300, kStatus, kReached),
      // Cruise at the work speed, 1000 rpm.
      InR(500, kSpeed, 980, 1020), InL(1500, kPos, 10000, 10000),
      Set(1500, kStatus, kReached | kInPosition), Clr(1500, kStatus, kRunning | kCommand),
      // The next start clears "target reached".
      WrL(1600, kTarget, 0), Wr(1610, kControl, kStart), Wr(1620, kControl, kRun),
      Clr(1620, kStatus, kReached), Set(1620, kStatus, kRunning), InL(3000, kPos, 0, 0),
      Set(3000, kStatus, kReached)}},
    {"WorkSpeedSetsTheCruiseSpeed",
     16,
     {Wr(0, holding::kWorkSpeed, 500), WrL(0, kTarget, 20000), Wr(0, kControl, kRun),
      Wr(10, kControl, kStart), Wr(20, kControl, kRun), InR(1000, kSpeed, 495, 505)}},
    {"SoftLimitsStopTheJogAndShow",
     16,
     {WrL(0, holding::kSoftLimitDeltaPos, 1000), WrL(0, holding::kSoftLimitDeltaNeg, 500),
      Wr(0, kControl, kRun), Wr(10, kControl, kJogPlus), InL(1000, kPos, 1000, 1000),
      Set(1000, kStatus, kLimitPlus), Clr(1000, kStatus, kRunning | kCommand | kLimitMinus),
      Wr(1100, kControl, kJogMinus), Clr(1200, kStatus, kLimitPlus), InL(2500, kPos, -500, -500),
      Set(2500, kStatus, kLimitMinus), Wr(2600, kControl, kRun)}},
    {"SoftLimitsFollowThePreset",
     16,
     {WrL(0, holding::kSoftLimitDeltaPos, 300), WrL(0, holding::kPreset, 200),
      Wr(0, kControl, kRun), Wr(10, kControl, kJogPlus), InL(1000, kPos, 500, 500),
      Set(1000, kStatus, kLimitPlus)}},
    {"TargetOutsideSoftLimitsRaisesAlarmAndDoesNotMove",
     16,
     {WrL(0, holding::kSoftLimitDeltaPos, 1000), WrL(0, kTarget, 5000), Wr(0, kControl, kRun),
      Wr(10, kControl, kStart), Wr(20, kControl, kRun), Set(30, kAlarm, alarm::kTargetInvalid),
      Set(30, kStatus, kAlarmBit), InL(500, kPos, 0, 0), Clr(500, kStatus, kRunning),
      Wr(600, kControl, kReset), Wr(610, kControl, kRun), In(620, kAlarm, 0),
      Clr(620, kStatus, kAlarmBit)}},
    {"TargetOutsideTheEncoderRangeIsInvalidWithoutSoftLimits",
     16,
     {WrL(0, holding::kSoftLimitDeltaPos, 0), WrL(0, holding::kSoftLimitDeltaNeg, 0),
      WrL(0, kTarget, 65536001), Wr(0, kControl, kRun), Wr(10, kControl, kStart),
      Set(30, kAlarm, alarm::kTargetInvalid)}},
    {"EmergencyStopsAtOnceAndNeedsReleaseAndReset",
     16,
     {WrL(0, kTarget, 100000),
      Wr(0, kControl, kRun),
      Wr(10, kControl, kStart),
      Wr(20, kControl, kRun),
      InR(500, kSpeed, 980, 1020),
      Wr(500, kControl, kEmergency),
      In(501, kSpeed, 0),
      Set(501, kAlarm, alarm::kEmergency),
      Clr(501, kStatus, kEnabled | kRunning | kCommand),
      {501, Op::Keep, kPos},
      // A reset while the emergency is on clears nothing.
      Wr(600, kControl, kEmergency | kReset),
      Set(610, kAlarm, alarm::kEmergency),
      Wr(700, kControl, kRun),
      Set(710, kAlarm, alarm::kEmergency),
      // Motion stays refused until the reset.
      Wr(720, kControl, kStart),
      Wr(730, kControl, kRun),
      {900, Op::Kept, kPos},
      Wr(1000, kControl, kReset),
      Wr(1010, kControl, kRun),
      In(1020, kAlarm, 0),
      Set(1020, kStatus, kEnabled)}},
    {"WatchDogTripsOneSecondAfterTheLastControlWrite",
     16,
     {Wr(0, kControl, kWatchDog), Clr(990, kAlarm, alarm::kWatchDog),
      Set(1010, kAlarm, alarm::kWatchDog), Set(1010, kStatus, kAlarmBit),
      Wr(1100, kControl, kWatchDog | 0x8), Wr(1110, kControl, kWatchDog),
      Clr(1120, kAlarm, alarm::kWatchDog), Set(2200, kAlarm, alarm::kWatchDog)}},
    {"WatchDogStopsAJog",
     16,
     {Wr(0, kControl, kWatchDog | 0x1), Set(500, kStatus, kRunning),
      Set(1010, kAlarm, alarm::kWatchDog), Clr(1500, kStatus, kRunning | kCommand)}},
    {"WatchDogOffNeverTrips", 16, {Wr(0, kControl, kRun), Clr(3000, kAlarm, alarm::kWatchDog)}},
    {"Variant1HasNoWatchDog",
     17,
     {Wr(0, kMode, mode::kPcControl), Wr(0, kControl, kWatchDog), In(2000, kAlarm, 0)}},
    {"Variant1MovesOnlyUnderPcControl",
     17,
     {Wr(0, kControl, kJogPlus), InL(500, kPos, 0, 0), Clr(500, kStatus, kRunning),
      Wr(600, kMode, mode::kPcControl), Set(800, kStatus, kRunning), Wr(1000, kMode, 0),
      Clr(1300, kStatus, kRunning | kCommand)}},
    {"Variant0NeedsNoPcControl", 16, {Wr(0, kControl, kJogPlus), Set(500, kStatus, kRunning)}},
    {"InvalidParameterBlocksMotionWhileHeld",
     16,
     {Wr(0, holding::kJogSpeed, 5000), Set(10, kAlarm, alarm::kParametersInvalid),
      Wr(10, kControl, kJogPlus), InL(500, kPos, 0, 0), Wr(600, holding::kJogSpeed, 300),
      In(610, kAlarm, 0), Set(800, kStatus, kRunning)}},
    {"StoreDefaultsAndRestart",
     16,
     {Wr(0, holding::kJogSpeed, 1234),
      Wr(10, kControl, kStore),
      Wr(20, kControl, kRun),
      Wr(30, holding::kJogSpeed, 999),
      Hd(40, holding::kJogSpeed, 999),
      Wr(50, kControl, kDefaults),
      Wr(60, kControl, kRun),
      Hd(70, holding::kJogSpeed, 300),
      Hd(70, holding::kDistancePerRev, 1000),
      HdL(70, holding::kSoftLimitDeltaPos, 1000000),
      // After a restart the drive runs on what was stored.
      {80, Op::Restart, 0, 0x0105},
      Hd(90, holding::kJogSpeed, 1234)}},
    {"PresetLoadSetsThePositionAndTheOffset",
     16,
     {Wr(0, kControl, kRun), WrL(100, holding::kPreset, 5000), Wr(110, kControl, kPresetLoad),
      Wr(120, kControl, kRun), InL(130, kPos, 5000, 5000), HdL(130, holding::kPositionOffset, 5000),
      WrL(200, holding::kPreset, -15), Wr(210, kControl, kPresetLoad), Wr(220, kControl, kRun),
      InL(230, kPos, -15, -15), HdL(230, holding::kPositionOffset, -15)}},
    {"PresetLoadIsIgnoredWhileMoving",
     16,
     {WrL(0, kTarget, 100000), Wr(0, kControl, kRun), Wr(10, kControl, kStart),
      Wr(20, kControl, kRun), WrL(300, holding::kPreset, 5), Wr(310, kControl, kPresetLoad),
      Wr(320, kControl, kRun), HdL(330, holding::kPositionOffset, 0)}},
    {"OffsetIsReadOnly",
     16,
     {Wr(0, holding::kPositionOffset, 5), HdL(10, holding::kPositionOffset, 0),
      Set(10, kAlarm, alarm::kReadOnlyWrite), Wr(20, kControl, kReset), In(30, kAlarm, 0)}},
    {"UnusedRegisterIsAnInvalidParameterNumberOnVariant1",
     17,
     {Wr(0, 30, 1), Set(10, kAlarm, alarm::kParameterNumberInvalid), Hd(10, 30, 0)}},
    {"UnusedRegisterIsIgnoredOnVariant0", 16, {Wr(0, 30, 1), In(10, kAlarm, 0), Hd(10, 30, 0)}},
    {"NoGainMeansFollowingError",
     16,
     {Wr(0, holding::kPositionKp, 0), Wr(0, holding::kPositionKi, 0), WrL(0, kTarget, 10000),
      Wr(0, kControl, kRun), Wr(10, kControl, kStart), Wr(20, kControl, kRun),
      Set(1000, kAlarm, alarm::kFollowingError), Clr(1000, kStatus, kRunning | kCommand),
      InL(1000, input::kPositionError, 0, 0), Wr(1100, kControl, kReset), Wr(1110, kControl, kRun),
      In(1120, kAlarm, 0)}},
    {"SmallMaxFollowingErrorTripsOnAMove",
     16,
     {WrL(0, holding::kMaxFollowingError, 10), WrL(0, kTarget, 10000), Wr(0, kControl, kRun),
      Wr(10, kControl, kStart), Wr(20, kControl, kRun), Set(500, kAlarm, alarm::kFollowingError),
      Clr(500, kStatus, kRunning | kCommand)}},
    {"FollowingErrorShowsWhileMoving",
     16,
     {WrL(0, kTarget, 10000), Wr(0, kControl, kRun), Wr(10, kControl, kStart),
      Wr(20, kControl, kRun), InL(200, input::kPositionError, 20, 300), In(1500, kAlarm, 0),
      InL(1500, input::kPositionError, 0, 0)}},
    {"HotMotorRaisesOvertemperatureUntilCooledAndReset",
     16,
     {{0, Op::Pin, input::kTemperatures, 0x781E},
      In(10, input::kTemperatures, 0x781E),
      Set(10, kAlarm, alarm::kOvertemperatureMotor),
      Wr(20, kControl, kReset),
      Wr(25, kControl, kRun),
      Set(30, kAlarm, alarm::kOvertemperatureMotor),
      {40, Op::Unpin, input::kTemperatures},
      Set(50, kAlarm, alarm::kOvertemperatureMotor),
      Wr(60, kControl, kReset),
      Wr(65, kControl, kRun),
      In(70, kAlarm, 0)}},
    {"SetAlarmWordLatchesUntilReset",
     16,
     {{0, Op::SetInput, kAlarm, alarm::kOvercurrent},
      Set(500, kAlarm, alarm::kOvercurrent),
      Wr(600, kControl, kReset),
      In(610, kAlarm, 0)}},
    {"ReleasedTorqueLetsTheCurrentDropAtStandstill",
     16,
     {Wr(0, kControl, kReleaseTorque), In(100, input::kMotorCurrent, 0),
      Clr(100, kStatus, kEnabled), Wr(200, kControl, kReleaseTorque | 0x1),
      Set(300, kStatus, kEnabled | kRunning), InR(300, input::kMotorCurrent, 300, 2000),
      Wr(400, kControl, kReleaseTorque), Clr(1000, kStatus, kEnabled),
      In(1000, input::kMotorCurrent, 0)}},
    {"MeasurementsLookAliveAtCruise",
     16,
     {Wr(0, kControl, kRun), WrL(0, kTarget, 100000), In(1, input::kMotorCurrent, 250),
      In(1, input::kPwmDuty, 1000), In(1, input::kTemperatures, 0x191E), Wr(10, kControl, kStart),
      Wr(20, kControl, kRun),
      // 1000 rpm: 0.4 A, 6.8 V of back-EMF plus the winding's drop, 29.7 % duty.
      InR(600, input::kMotorCurrent, 380, 450), InR(600, input::kMotorVoltage, 6900, 7400),
      InR(600, input::kPwmDuty, 1285, 1310), Clr(600, kStatus, status::kPwmSaturation),
      In(600, input::kBaudRateSwitch, 0), In(600, input::kNodeIdSwitch, 1)}},
    {"HallStateStepsWithPosition",
     16,
     {In(0, input::kHallState, 1), Wr(0, holding::kJogStepLength, 50), Wr(0, kControl, kStepMode),
      Wr(10, kControl, kStepMode | 0x1), Wr(20, kControl, kStepMode), In(500, input::kHallState, 3),
      Wr(510, kControl, kStepMode | 0x1), Wr(520, kControl, kStepMode),
      In(1000, input::kHallState, 2)}},
    {"IdentityAndVersion",
     16,
     {In(0, input::kSoftwareVersion, 0x0105),
      In(0, input::kDriveIdentity, 0x1001),
      {10, Op::Restart, 0, 0x0106},
      In(20, input::kSoftwareVersion, 0x0106)}},
    {"TestModeShowsTheEncoderBlock",
     16,
     {Wr(0, kMode, mode::kTestMode),
      InL(10, test::kAbsoluteCount, kEncoderStart, kEncoderStart),
      InL(10, test::kIncrementalCount, 0, 0),
      InL(10, test::kSingleTurnCount, 0x123, 0x123),
      In(10, test::kSingleTurnSyncCount, 0x523),
      In(10, test::kTurnCount, 100),
      In(10, test::kGrayTurns, 86),  // Gray code of 100
      // Sensors of Gray 86 = 01 01 01 10: blocks 110, 101, 101, 101 (two bits and their parity).
      InL(10, test::kMultiTurnCount, 0xB6E, 0xB6E),
      In(10, test::kBlockFail, 0),
      In(10, 15, 0xAECE),  // block 1: Q 110 D 111, block 2: Q 101 D 111
      InL(10, test::kErrorBits, 0, 0),
      // Sensor M5 fails: block 2 fails, error bit 4 is set and stays after the sensor recovers.
      {20, Op::Sensor, 5, 1},
      In(30, test::kBlockFail, 0x02),
      In(30, 15, 0xAACE),
      InL(30, test::kErrorBits, 0x10, 0x10),
      {40, Op::Sensor, 5, 0},
      In(50, test::kBlockFail, 0),
      InL(50, test::kErrorBits, 0x10, 0x10),
      Wr(60, kMode, mode::kTestMode | mode::kTestErrorReset),
      Wr(70, kMode, mode::kTestMode),
      InL(80, test::kErrorBits, 0, 0),
      // Back in normal mode the status block returns.
      Wr(90, kMode, 0),
      In(100, kAlarm, 0),
      In(100, input::kSoftwareVersion, 0x0105)}},
    {"TestModeCountsFollowTheAxis",
     16,
     {Wr(0, holding::kJogStepLength, 1000), Wr(0, kControl, kStepMode),
      Wr(10, kControl, kStepMode | 0x1), Wr(20, kControl, kStepMode),
      Wr(1000, kMode, mode::kTestMode),
      InL(1010, test::kAbsoluteCount, kEncoderStart + 4096, kEncoderStart + 4096),
      InL(1010, test::kIncrementalCount, 4096, 4096), In(1010, test::kTurnCount, 101)}},
    {"OpenLoopRunsAtItsDutyInTestMode",
     16,
     {Wr(0, kControl, kRun),
      Wr(0, kMode, mode::kTestMode | mode::kOpenLoop | (50 << 8)),
      // 50 % of the 3300 rpm the motor reaches unloaded, after a 0.15 s time constant.
      {1000, Op::Position, 0, 22500, 24500},
      Wr(1000, kMode, mode::kTestMode | (50 << 8)),
      {3000, Op::Keep, test::kAbsoluteCount},
      {3500, Op::Kept, test::kAbsoluteCount},
      Wr(3500, kMode, 0),
      In(3510, kSpeed, 0),
      Clr(3510, kStatus, kRunning)}},
    {"OpenLoopRunsBackwardsAtNegativeDuty",
     16,
     {Wr(0, kMode, mode::kTestMode | mode::kOpenLoop | (0xE2 << 8)),  // -30 %
      {1000, Op::Position, 0, -15000, -13000}}},
    {"OpenLoopNeedsTestMode",
     16,
     {Wr(0, kMode, mode::kOpenLoop | (50 << 8)), {1000, Op::Position, 0, 0, 0}}},
    {"EmergencyStopsTheOpenLoop",
     16,
     {Wr(0, kMode, mode::kTestMode | mode::kOpenLoop | (50 << 8)),
      Wr(500, kControl, kEmergency),
      {501, Op::Keep, test::kAbsoluteCount},
      {800, Op::Kept, test::kAbsoluteCount}}},
};

// The name generator turns each case name into the test name, so names must be unique and contain
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, DriveModelTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// One row per parameter with an error bit, straight from the drive's parameter table: a value
// just outside the range sets the bit and the alarm, the limit itself clears both.
struct ParameterCase {
  const char* name;
  uint16_t reg;
  bool wide;
  int64_t invalid;
  int64_t valid;
  // Bit index inside the second parameter error register; every entry is below 16, so the first
  // register must stay 0.
  int bit;
};

// The registers are raw holding addresses, and each valid value is the range limit itself. The
// soft limit and preset ranges scale with the distance per revolution. At 1000 pulses/rev the
// delta limit is 32767 * 1000 - 1 = 32766999 and the preset limit is 65536 * 1000 = 65536000.
const ParameterCase kParameters[] = {
    {"DistancePerRev", 0, false, 4097, 4096, 1},
    {"PositionWindowTime", 2, false, 10001, 10000, 13},
    {"MaxFollowingError", 3, true, 1000001, 1000000, 14},
    {"MaxFollowingErrorNegative", 3, true, -1, 0, 14},
    {"PositionKp", 5, false, 1001, 1000, 11},
    {"PositionKi", 6, false, 1001, 1000, 12},
    {"Acceleration", 7, false, 501, 500, 2},
    {"AccelerationZero", 7, false, 0, 1, 2},
    {"Deceleration", 8, false, 501, 500, 3},
    // With 1000 pulses/rev the deltas reach 32766999 and the preset +-65536000.
    {"SoftLimitDeltaPos", 9, true, 32767000, 32766999, 4},
    {"SoftLimitDeltaNeg", 11, true, -1, 0, 5},
    {"JogSpeed", 13, false, 3001, 3000, 6},
    {"WorkSpeed", 14, false, 0, 1, 7},
    {"CountDirection", 15, false, 2, 1, 8},
    {"Preset", 18, true, 65536001, 65536000, 9},
    {"PresetNegative", 18, true, -65536001, -65536000, 9},
    {"JogStepLength", 20, false, 10001, 10000, 10},
};

// Each entry gets a fresh default drive, so one entry's error cannot leak into the next.
TEST(DriveModelParameters, OutOfRangeSetsItsBitAndTheAlarmWhileHeld) {
  for (const ParameterCase& p : kParameters) {
    SCOPED_TRACE(p.name);
    DriveModel drive;
    // The checks are made after each write and 1 ms of simulated time.
    auto write = [&](int64_t value) {
      const auto raw = static_cast<uint32_t>(value);
      std::vector<uint16_t> values;
      // Wide parameters take two words, high word first; others take only the low 16 bits.
      if (p.wide) values.push_back(static_cast<uint16_t>(raw >> 16));
      values.push_back(static_cast<uint16_t>(raw));
      drive.WriteHolding(p.reg, values);
      drive.Advance(platform::Milliseconds(1));
    };
    write(p.invalid);
    // Only the entry's bit is set. For example, MaxFollowingError's bit 14 reads as 0x4000.
    EXPECT_EQ(drive.Input(input::kParameterErrorWord + 1), 1u << p.bit);
    EXPECT_EQ(drive.Input(input::kParameterErrorWord), 0);
    // The alarm word holds exactly the invalid-parameters alarm and nothing else.
    EXPECT_EQ(drive.Input(input::kAlarmWord), alarm::kParametersInvalid);
    // A valid value clears both the bit and the alarm without a reset being written.
    write(p.valid);
    EXPECT_EQ(drive.Input(input::kParameterErrorWord + 1), 0);
    EXPECT_EQ(drive.Input(input::kAlarmWord), 0);
  }
}

TEST(DriveModelParameters, SmallerDistancePerRevInvalidatesTheDependentLimits) {
  DriveModel drive;
  const uint16_t one[] = {1};
  // No time is advanced, so ParameterErrors already reflects the write.
  drive.WriteHolding(holding::kDistancePerRev, one);
  // The delta limit falls to 32766 and the preset limit to 65536: both default deltas of
  // 1000000 are now out of range, the preset of 0 is not.
  EXPECT_EQ(drive.ParameterErrors(), (1u << 4) | (1u << 5));
  // High word 0, low word 32766: exactly the new limit for 1 pulse per revolution, so it is valid.
  const uint16_t delta[] = {0, 32766};
  drive.WriteHolding(holding::kSoftLimitDeltaPos, delta);
  drive.WriteHolding(holding::kSoftLimitDeltaNeg, delta);
  EXPECT_EQ(drive.ParameterErrors(), 0u);
}

TEST(DriveModelRegisters, PinnedHoldingRegisterIgnoresWritesAndDefaults) {
  DriveModel drive;
  // 5000 is above the jog speed limit of 3000, so bit 6 is set as soon as the pin is applied.
  drive.PinHolding(holding::kJogSpeed, 5000);
  const uint16_t value[] = {100};
  // The write does not replace the pinned value.
  drive.WriteHolding(holding::kJogSpeed, value);
  EXPECT_EQ(drive.Holding(holding::kJogSpeed), 5000);
  EXPECT_EQ(drive.ParameterErrors(), 1u << 6);
  drive.UnpinHolding(holding::kJogSpeed);
  // Once unpinned, the same write takes effect.
  drive.WriteHolding(holding::kJogSpeed, value);
  EXPECT_EQ(drive.Holding(holding::kJogSpeed), 100);
}

TEST(DriveModelRegisters, PinnedInputAnswersInBothModes) {
  DriveModel drive;
  drive.PinInput(input::kSoftwareVersion, 0x0203);
  EXPECT_EQ(drive.Input(input::kSoftwareVersion), 0x0203);
  const uint16_t testMode[] = {mode::kTestMode};
  // Test mode changes what the input registers show, yet the pinned value still answers.
  drive.WriteHolding(holding::kModeWord, testMode);
  EXPECT_EQ(drive.Input(input::kSoftwareVersion), 0x0203);
  drive.UnpinInput(input::kSoftwareVersion);
  // Only proves the pinned value is gone; the register now shows whatever the drive computes in
  // test mode.
  EXPECT_NE(drive.Input(input::kSoftwareVersion), 0x0203);
}

TEST(DriveModelRegisters, SetInputHoldsUntilTheDriveRecomputesIt) {
  DriveModel drive;
  // The value is visible at once, before any time passes.
  drive.SetInput(input::kMotorVoltage, 12345);
  EXPECT_EQ(drive.Input(input::kMotorVoltage), 12345);
  drive.Advance(platform::Milliseconds(1));
  // One advance recomputes the voltage, which is 0 at standstill.
  EXPECT_EQ(drive.Input(input::kMotorVoltage), 0);
  // State of the drive is taken over: position and identity stay.
  drive.SetInput(input::kActualPosition + 1, 777);
  drive.SetInput(input::kDriveIdentity, 0x2203);
  drive.Advance(platform::Milliseconds(100));
  EXPECT_EQ(drive.Input(input::kActualPosition + 1), 777);
  // The identity word splits into a model code in the high byte, 0x22, and a hardware version in
  // the low byte, 3. Likewise, 0x1001 is model 16 with hardware 1.
  EXPECT_EQ(drive.Identity().modelCode, 0x22);
  EXPECT_EQ(drive.Identity().hardwareVersion, 3);
}

TEST(DriveModelRegisters, RangesOutsideTheMapAreRefused) {
  // Arguments are start and count. Holding registers 0..44 are readable, so a count of 46 from 0
  // fails.
  EXPECT_TRUE(DriveModel::IsHoldingReadable(0, 45));
  EXPECT_FALSE(DriveModel::IsHoldingReadable(0, 46));
  // A count of zero is refused even at a valid start.
  EXPECT_FALSE(DriveModel::IsHoldingReadable(44, 0));
  // The boot entry pair at 256 can only be written as a whole pair starting at 256, never read.
  EXPECT_FALSE(DriveModel::IsHoldingReadable(256, 2));
  EXPECT_TRUE(DriveModel::IsHoldingWritable(256, 2));
  EXPECT_FALSE(DriveModel::IsHoldingWritable(256, 1));
  EXPECT_FALSE(DriveModel::IsHoldingWritable(257, 1));
  // 16 with a count of 2 passes and 17 with a count of 2 fails, so the readable input range ends
  // at register 17.
  EXPECT_TRUE(DriveModel::IsInputReadable(16, 2));
  EXPECT_FALSE(DriveModel::IsInputReadable(17, 2));
  EXPECT_FALSE(DriveModel::IsInputReadable(65535, 2));
}

TEST(DriveModelRegisters, BootEntryNeedsTheBootWord) {
  DriveSetup setup;
  setup.bootEntryWord = 0x424F4F54;  // "BOOT"
  DriveModel drive(setup);
  const uint16_t boot[] = {0x424F, 0x4F54};
  const uint16_t wrong[] = {0x424F, 0x4F55};
  // The wrong word is an ordinary write and the drive stays in normal operation.
  EXPECT_EQ(drive.WriteHolding(holding::kBootEntry, wrong), WriteOutcome::Done);
  // The 32-bit boot word must be written high word first, in one write of both registers.
  EXPECT_EQ(drive.WriteHolding(holding::kBootEntry, boot), WriteOutcome::EnterBootLoader);
  // A one-word write at the second boot register is refused.
  EXPECT_EQ(drive.WriteHolding(holding::kBootEntry + 1, std::span(boot).first(1)),
            WriteOutcome::IllegalAddress);
}

TEST(DriveModelStore, StoredParametersGoToTheStoreAndAFailureIsAFlashError) {
  // This store records what it is given but reports every save as failed.
  class FailingStore final : public ParameterStore {
   public:
    // With nothing to load, the drive starts from its defaults.
    std::optional<ParameterSet> Load() override { return std::nullopt; }
    bool Save(const ParameterSet& parameters) override {
      saved = parameters;
      return false;
    }
    ParameterSet saved{};
  } store;
  DriveSetup setup;
  setup.store = &store;
  DriveModel drive(setup);
  const uint16_t jog[] = {1234};
  drive.WriteHolding(holding::kJogSpeed, jog);
  const uint16_t pulse[] = {kStore};
  drive.WriteHolding(holding::kControlWord, pulse);
  // The save received the jog speed written just before the store command.
  EXPECT_EQ(store.saved[holding::kJogSpeed], 1234);
  // The failed save shows as the flash error alone, with no time advanced.
  EXPECT_EQ(drive.Input(input::kAlarmWord), alarm::kFlashError);
}

TEST(DriveModelTime, SpeedFactorMovesTheAxisFasterButNotItsTimers) {
  DriveSetup setup;
  // The speed factor scales axis motion, while timers and the reported speed stay in simulated
  // time.
  setup.speedFactor = 10;
  DriveModel drive(setup);
  const uint16_t jog[] = {kWatchDog | 0x1};
  drive.WriteHolding(holding::kControlWord, jog);
  drive.AdvanceTo(platform::Milliseconds(500));
  // Ten times the 300 rpm jog's distance in half a second; the reported speed is still 300 rpm.
  EXPECT_GT(drive.Position(), 20000);
  EXPECT_NEAR(static_cast<int16_t>(drive.Input(input::kActualSpeed)), 300, 5);
  EXPECT_EQ(drive.Input(input::kAlarmWord), 0);
  // The watchdog trips 1 s after the last control write at 0 ms, the same as without the speed
  // factor.
  drive.AdvanceTo(platform::Milliseconds(1010));
  EXPECT_EQ(drive.Input(input::kAlarmWord), alarm::kWatchDog);
}

}  // namespace
}  // namespace kv8::sim
