#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "drive/HoldingRegisters.h"
#include "drive/ParameterTable.h"

// The drive's registers and bits as the tool uses them. Addresses are protocol addresses from 0;
// a register is 16 bits, high byte first on the line; a 32-bit value takes two registers, the
// high word at the lower address.
namespace kv8::drive {

enum class RegisterWidth : uint8_t {
  Unsigned16,
  Signed16,
  BitField16,
  Signed32,   // two's complement over both registers
  Bits32,     // two registers of bits or a raw 32-bit count
  BytePair,   // two signed 8-bit quantities: high byte and low byte
  LowByte,    // 16 bits of which only the low byte is used
  ByteArray,  // one byte per item over several registers
  Unused16,   // read within a block, value not used
};

struct RegisterEntry {
  int32_t address;
  int32_t registers;  // how many consecutive registers the value takes
  RegisterWidth width;
  std::string_view name;
};

struct BitEntry {
  uint16_t mask;
  std::string_view name;
};

namespace register_map {

constexpr RegisterEntry ParameterEntry(const ParameterRow& row) {
  return row.width == ParameterWidth::Word16
             ? RegisterEntry{row.reg, 1, RegisterWidth::Unsigned16, row.name}
             : RegisterEntry{row.reg, 2, RegisterWidth::Signed32, row.name};
}

inline constexpr RegisterEntry kControlRegisters[] = {
    {holding::kFirstUnused, holding::kLastUnused - holding::kFirstUnused + 1,
     RegisterWidth::Unused16, ""},
    {holding::kModeWord, 1, RegisterWidth::BitField16, "ModeWord"},
    {holding::kControlWord, 1, RegisterWidth::BitField16, "ControlWord"},
    {holding::kTargetPosition, 2, RegisterWidth::Signed32, "TargetPosition"},
    {holding::kBootEntry, 2, RegisterWidth::Bits32, "BootEntry"},
};

constexpr auto HoldingRegisters() {
  std::array<RegisterEntry, kParameterTable.size() + std::size(kControlRegisters)> entries{};
  size_t at = 0;
  for (const ParameterRow& row : kParameterTable)
    entries[at++] = ParameterEntry(row);
  for (const RegisterEntry& entry : kControlRegisters)
    entries[at++] = entry;
  return entries;
}

}  // namespace register_map

// Holding registers in address order: the parameters as the parameter table gives them, then the
// registers that command the drive.
inline constexpr std::array kHoldingRegisters = register_map::HoldingRegisters();

// Input registers (FC 04) while the drive is in normal mode (mode word bit 2 clear).
namespace input {
inline constexpr int32_t kAlarmWord = 0;
inline constexpr int32_t kStatusWord = 1;
inline constexpr int32_t kActualPosition = 2;
inline constexpr int32_t kActualSpeed = 4;
inline constexpr int32_t kPositionError = 5;
inline constexpr int32_t kTemperatures = 7;  // motor (high byte), electronics (low byte)
inline constexpr int32_t kParameterErrorWord = 8;
inline constexpr int32_t kMotorVoltage = 10;
inline constexpr int32_t kMotorCurrent = 11;
inline constexpr int32_t kHallState = 12;
inline constexpr int32_t kPwmDuty = 13;
inline constexpr int32_t kBaudRateSwitch = 14;
inline constexpr int32_t kNodeIdSwitch = 15;
inline constexpr int32_t kSoftwareVersion = 16;
inline constexpr int32_t kDriveIdentity = 17;

// The status block: one read of registers 0 to 15.
inline constexpr int32_t kStatusBlockFirst = 0;
inline constexpr int32_t kStatusBlockCount = 16;
// The parameter error word alone.
inline constexpr int32_t kParameterErrorCount = 2;
}  // namespace input

inline constexpr std::array kInputRegisters = {
    RegisterEntry{input::kAlarmWord, 1, RegisterWidth::BitField16, "AlarmWord"},
    RegisterEntry{input::kStatusWord, 1, RegisterWidth::BitField16, "StatusWord"},
    RegisterEntry{input::kActualPosition, 2, RegisterWidth::Signed32, "ActualPosition"},
    RegisterEntry{input::kActualSpeed, 1, RegisterWidth::Signed16, "ActualSpeed"},
    RegisterEntry{input::kPositionError, 2, RegisterWidth::Signed32, "PositionError"},
    RegisterEntry{input::kTemperatures, 1, RegisterWidth::BytePair,
                  "MotorTemperature/ElectronicsTemperature"},
    RegisterEntry{input::kParameterErrorWord, 2, RegisterWidth::Bits32, "ParameterErrorWord"},
    RegisterEntry{input::kMotorVoltage, 1, RegisterWidth::Unsigned16, "MotorVoltage"},
    RegisterEntry{input::kMotorCurrent, 1, RegisterWidth::Unsigned16, "MotorCurrent"},
    RegisterEntry{input::kHallState, 1, RegisterWidth::LowByte, "HallState"},
    RegisterEntry{input::kPwmDuty, 1, RegisterWidth::Unsigned16, "PwmDuty"},
    RegisterEntry{input::kBaudRateSwitch, 1, RegisterWidth::Unsigned16, "BaudRateSwitch"},
    RegisterEntry{input::kNodeIdSwitch, 1, RegisterWidth::Unsigned16, "NodeIdSwitch"},
    RegisterEntry{input::kSoftwareVersion, 1, RegisterWidth::Unsigned16, "SoftwareVersion"},
    RegisterEntry{input::kDriveIdentity, 1, RegisterWidth::BitField16, "DriveIdentity"},
};

// Input registers while the drive is in test mode (mode word bit 2 set): the same addresses carry
// the encoder test block, so nothing of the status block may be decoded from such a read.
namespace test {
inline constexpr int32_t kTestAbsoluteCount = 0;
inline constexpr int32_t kTestIncrementalCount = 2;
inline constexpr int32_t kTestSingleTurnCount = 4;
inline constexpr int32_t kTestMultiTurnCount = 6;
inline constexpr int32_t kTestSingleTurnSyncCount = 8;
inline constexpr int32_t kNumGiriEncoder = 9;
inline constexpr int32_t kGRAYM = 10;
inline constexpr int32_t kTestBlockFail = 11;
inline constexpr int32_t kTestBlockData = 12;
inline constexpr int32_t kTestErrorBits = 16;

inline constexpr int32_t kTestBlockFirst = 0;
inline constexpr int32_t kTestBlockCount = 18;
inline constexpr int kSensorBlocks = 8;
}  // namespace test

inline constexpr std::array kTestInputRegisters = {
    RegisterEntry{test::kTestAbsoluteCount, 2, RegisterWidth::Bits32, "TestAbsoluteCount"},
    RegisterEntry{test::kTestIncrementalCount, 2, RegisterWidth::Bits32, "TestIncrementalCount"},
    RegisterEntry{test::kTestSingleTurnCount, 2, RegisterWidth::Bits32, "TestSingleTurnCount"},
    RegisterEntry{test::kTestMultiTurnCount, 2, RegisterWidth::Bits32, "TestMultiTurnCount"},
    RegisterEntry{test::kTestSingleTurnSyncCount, 1, RegisterWidth::Unsigned16,
                  "TestSingleTurnSyncCount"},
    RegisterEntry{test::kNumGiriEncoder, 1, RegisterWidth::Unsigned16, "NumGiriEncoder"},
    RegisterEntry{test::kGRAYM, 1, RegisterWidth::Unsigned16, "GRAYM"},
    RegisterEntry{test::kTestBlockFail, 1, RegisterWidth::BitField16, "TestBlockFail"},
    RegisterEntry{test::kTestBlockData, 4, RegisterWidth::ByteArray, "TestBlockData"},
    RegisterEntry{test::kTestErrorBits, 2, RegisterWidth::Bits32, "TestErrorBits"},
};

// AlarmWord (input register 0, normal mode).
namespace alarm {
inline constexpr uint16_t kParameterNotValid = 0x0001;
inline constexpr uint16_t kFlashError = 0x0002;
inline constexpr uint16_t kEncoderError = 0x0004;
inline constexpr uint16_t kFollowingError = 0x0008;
inline constexpr uint16_t kEncoderNotSynchronized = 0x0010;
inline constexpr uint16_t kTargetNotValid = 0x0020;
inline constexpr uint16_t kEmergency = 0x0040;
inline constexpr uint16_t kOvercurrent = 0x0080;
inline constexpr uint16_t kOvertemperatureElectronics = 0x0100;
inline constexpr uint16_t kOvertemperatureMotor = 0x0200;
inline constexpr uint16_t kUndervoltage = 0x0400;
// Watch dog on some models, parameter number not valid on the others.
inline constexpr uint16_t kWatchDogOrParameterNumber = 0x0800;
inline constexpr uint16_t kReadOnlyParameterWritten = 0x1000;
inline constexpr uint16_t kNotShown = 0x2000;
inline constexpr uint16_t kWrongHallSequence = 0x4000;
inline constexpr uint16_t kOvervoltage = 0x8000;
}  // namespace alarm

inline constexpr std::array kAlarmBits = {
    BitEntry{alarm::kParameterNotValid, "ParameterNotValid"},
    BitEntry{alarm::kFlashError, "FlashError"},
    BitEntry{alarm::kEncoderError, "EncoderError"},
    BitEntry{alarm::kFollowingError, "FollowingError"},
    BitEntry{alarm::kEncoderNotSynchronized, "EncoderNotSynchronized"},
    BitEntry{alarm::kTargetNotValid, "TargetNotValid"},
    BitEntry{alarm::kEmergency, "Emergency"},
    BitEntry{alarm::kOvercurrent, "Overcurrent"},
    BitEntry{alarm::kOvertemperatureElectronics, "OvertemperatureElectronics"},
    BitEntry{alarm::kOvertemperatureMotor, "OvertemperatureMotor"},
    BitEntry{alarm::kUndervoltage, "Undervoltage"},
    BitEntry{alarm::kWatchDogOrParameterNumber, "WatchDogOrParameterNumber"},
    BitEntry{alarm::kReadOnlyParameterWritten, "ReadOnlyParameterWritten"},
    BitEntry{alarm::kNotShown, "NotShown"},
    BitEntry{alarm::kWrongHallSequence, "WrongHallSequence"},
    BitEntry{alarm::kOvervoltage, "Overvoltage"},
};

// StatusWord (input register 1, normal mode); bits 1, 9 to 11 and 13 to 15 are not used.
namespace status {
inline constexpr uint16_t kInPosition = 0x0001;
inline constexpr uint16_t kDriveEnabled = 0x0004;
inline constexpr uint16_t kSoftLimitPlus = 0x0008;
inline constexpr uint16_t kSoftLimitMinus = 0x0010;
inline constexpr uint16_t kAlarm = 0x0020;
inline constexpr uint16_t kRunning = 0x0040;
inline constexpr uint16_t kCommandActive = 0x0080;
inline constexpr uint16_t kTargetReached = 0x0100;
inline constexpr uint16_t kPwmSaturation = 0x1000;
}  // namespace status

inline constexpr std::array kStatusBits = {
    BitEntry{status::kInPosition, "InPosition"},
    BitEntry{status::kDriveEnabled, "DriveEnabled"},
    BitEntry{status::kSoftLimitPlus, "SoftLimitPlus"},
    BitEntry{status::kSoftLimitMinus, "SoftLimitMinus"},
    BitEntry{status::kAlarm, "Alarm"},
    BitEntry{status::kRunning, "Running"},
    BitEntry{status::kCommandActive, "CommandActive"},
    BitEntry{status::kTargetReached, "TargetReached"},
    BitEntry{status::kPwmSaturation, "PwmSaturation"},
};

// ControlWord (holding register 42): written whole from the tool's image; one-shot commands are
// pulses (set the bit, write, clear the bit, write).
namespace control {
inline constexpr uint16_t kJogPlus = 0x0001;
inline constexpr uint16_t kJogMinus = 0x0002;
inline constexpr uint16_t kStopReleased = 0x0004;  // 0 while the stop button is held
inline constexpr uint16_t kAlarmReset = 0x0008;
inline constexpr uint16_t kJogStepMode = 0x0010;
inline constexpr uint16_t kStartPulse = 0x0040;
inline constexpr uint16_t kEmergencyOn = 0x0080;
inline constexpr uint16_t kWatchDogEnable = 0x0100;
inline constexpr uint16_t kStoreParameters = 0x0200;
inline constexpr uint16_t kLoadDefaults = 0x0400;
inline constexpr uint16_t kPresetLoad = 0x0800;
inline constexpr uint16_t kReleaseTorque = 0x1000;
// The image after start-up: stop not pressed.
inline constexpr uint32_t kInitialControlWord = kStopReleased;
}  // namespace control

inline constexpr std::array kControlBits = {
    BitEntry{control::kJogPlus, "JogPlus"},
    BitEntry{control::kJogMinus, "JogMinus"},
    BitEntry{control::kStopReleased, "StopReleased"},
    BitEntry{control::kAlarmReset, "AlarmReset"},
    BitEntry{control::kJogStepMode, "JogStepMode"},
    BitEntry{control::kStartPulse, "StartPulse"},
    BitEntry{control::kEmergencyOn, "EmergencyOn"},
    BitEntry{control::kWatchDogEnable, "WatchDogEnable"},
    BitEntry{control::kStoreParameters, "StoreParameters"},
    BitEntry{control::kLoadDefaults, "LoadDefaults"},
    BitEntry{control::kPresetLoad, "PresetLoad"},
    BitEntry{control::kReleaseTorque, "ReleaseTorque"},
};

// ModeWord (holding register 41): written whole from the tool's image, never read back.
namespace mode {
inline constexpr uint16_t kPcControl = 0x0002;
inline constexpr uint16_t kTestModeBit = 0x0004;
inline constexpr uint16_t kOpenLoopBit = 0x0008;
inline constexpr uint16_t kTestErrorReset = 0x0010;
// Open-loop duty in percent, -100 to 100, as a signed byte in bits 8 to 15.
inline constexpr uint16_t kOpenLoopDuty = 0xFF00;
inline constexpr int kOpenLoopDutyShift = 8;
}  // namespace mode

inline constexpr std::array kModeBits = {
    BitEntry{mode::kPcControl, "PcControl"},
    BitEntry{mode::kTestModeBit, "TestModeBit"},
    BitEntry{mode::kOpenLoopBit, "OpenLoopBit"},
    BitEntry{mode::kTestErrorReset, "TestErrorReset"},
    BitEntry{mode::kOpenLoopDuty, "OpenLoopDuty"},
};

// ParameterErrorWord: only its low word (input register 9) is interpreted; a set bit marks the
// parameter the drive holds invalid. Bits 0 and 15 are not used. In bit order, from the
// parameter table.
struct ParameterErrorBit {
  int bit;
  int32_t address;  // holding register of the parameter
};

namespace register_map {

constexpr size_t CountErrorBits() {
  size_t count = 0;
  for (const ParameterRow& row : kParameterTable)
    count += row.errorBit == kNoErrorBit ? 0 : 1;
  return count;
}

constexpr auto ParameterErrorBits() {
  std::array<ParameterErrorBit, CountErrorBits()> bits{};
  size_t at = 0;
  for (const ParameterRow& row : kParameterTable) {
    if (row.errorBit != kNoErrorBit) bits[at++] = {row.errorBit, row.reg};
  }
  std::sort(bits.begin(), bits.end(),
            [](const ParameterErrorBit& a, const ParameterErrorBit& b) { return a.bit < b.bit; });
  return bits;
}

}  // namespace register_map

inline constexpr std::array kParameterErrorBits = register_map::ParameterErrorBits();

// The entry of `table` whose registers include `address`, or null.
const RegisterEntry* FindRegister(std::span<const RegisterEntry> table, int32_t address);

}  // namespace kv8::drive
