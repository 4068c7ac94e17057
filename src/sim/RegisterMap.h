#pragma once

#include <cstdint>

// The drive's side of the register map: addresses, bits and masks as the simulated drive's
// firmware knows them. Kept apart from the tool's own map on purpose, so that the simulated drive
// is an independent peer of the tool.
namespace kv8::sim {

namespace holding {
inline constexpr uint16_t kDistancePerRev = 0;
inline constexpr uint16_t kPositionWindow = 1;
inline constexpr uint16_t kPositionWindowTime = 2;
inline constexpr uint16_t kMaxFollowingError = 3;
inline constexpr uint16_t kPositionKp = 5;
inline constexpr uint16_t kPositionKi = 6;
inline constexpr uint16_t kAcceleration = 7;
inline constexpr uint16_t kDeceleration = 8;
inline constexpr uint16_t kSoftLimitDeltaPos = 9;
inline constexpr uint16_t kSoftLimitDeltaNeg = 11;
inline constexpr uint16_t kJogSpeed = 13;
inline constexpr uint16_t kWorkSpeed = 14;
inline constexpr uint16_t kCountDirection = 15;
inline constexpr uint16_t kPositionOffset = 16;
inline constexpr uint16_t kPreset = 18;
inline constexpr uint16_t kJogStepLength = 20;
inline constexpr uint16_t kFirstUnused = 21;
inline constexpr uint16_t kLastUnused = 40;
inline constexpr uint16_t kModeWord = 41;
inline constexpr uint16_t kControlWord = 42;
inline constexpr uint16_t kTargetPosition = 43;
// Registers 0 to 44 form the block; 0 to 20 are the parameters kept in flash.
inline constexpr uint16_t kBlockSize = 45;
inline constexpr uint16_t kParameterCount = 21;
inline constexpr uint16_t kBootEntry = 256;
inline constexpr uint16_t kBootEntryCount = 2;
}  // namespace holding

namespace control {
inline constexpr uint16_t kJogPlus = 0x0001;
inline constexpr uint16_t kJogMinus = 0x0002;
inline constexpr uint16_t kStopReleased = 0x0004;
inline constexpr uint16_t kAlarmReset = 0x0008;
inline constexpr uint16_t kJogStepMode = 0x0010;
inline constexpr uint16_t kStartPulse = 0x0040;
inline constexpr uint16_t kEmergencyOn = 0x0080;
inline constexpr uint16_t kWatchDogEnable = 0x0100;
inline constexpr uint16_t kStoreParameters = 0x0200;
inline constexpr uint16_t kLoadDefaults = 0x0400;
inline constexpr uint16_t kPresetLoad = 0x0800;
inline constexpr uint16_t kReleaseTorque = 0x1000;
}  // namespace control

namespace mode {
inline constexpr uint16_t kPcControl = 0x0002;
inline constexpr uint16_t kTestMode = 0x0004;
inline constexpr uint16_t kOpenLoop = 0x0008;
inline constexpr uint16_t kTestErrorReset = 0x0010;
inline constexpr int kOpenLoopDutyShift = 8;
}  // namespace mode

namespace input {
inline constexpr uint16_t kAlarmWord = 0;
inline constexpr uint16_t kStatusWord = 1;
inline constexpr uint16_t kActualPosition = 2;
inline constexpr uint16_t kActualSpeed = 4;
inline constexpr uint16_t kPositionError = 5;
inline constexpr uint16_t kTemperatures = 7;  // high byte motor, low byte electronics
inline constexpr uint16_t kParameterErrorWord = 8;
inline constexpr uint16_t kMotorVoltage = 10;
inline constexpr uint16_t kMotorCurrent = 11;
inline constexpr uint16_t kHallState = 12;
inline constexpr uint16_t kPwmDuty = 13;
inline constexpr uint16_t kBaudRateSwitch = 14;
inline constexpr uint16_t kNodeIdSwitch = 15;
inline constexpr uint16_t kSoftwareVersion = 16;
inline constexpr uint16_t kDriveIdentity = 17;
inline constexpr uint16_t kCount = 18;
}  // namespace input

// Input registers 0 to 17 while the mode word's test bit is set.
namespace test {
inline constexpr uint16_t kAbsoluteCount = 0;
inline constexpr uint16_t kIncrementalCount = 2;
inline constexpr uint16_t kSingleTurnCount = 4;
inline constexpr uint16_t kMultiTurnCount = 6;
inline constexpr uint16_t kSingleTurnSyncCount = 8;
inline constexpr uint16_t kTurnCount = 9;
inline constexpr uint16_t kGrayTurns = 10;
inline constexpr uint16_t kBlockFail = 11;
inline constexpr uint16_t kBlockData = 12;  // 12 to 15
inline constexpr uint16_t kErrorBits = 16;
}  // namespace test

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

namespace alarm {
inline constexpr uint16_t kParametersInvalid = 0x0001;
inline constexpr uint16_t kFlashError = 0x0002;
inline constexpr uint16_t kEncoderError = 0x0004;
inline constexpr uint16_t kFollowingError = 0x0008;
inline constexpr uint16_t kEncoderNotSynchronized = 0x0010;
inline constexpr uint16_t kTargetInvalid = 0x0020;
inline constexpr uint16_t kEmergency = 0x0040;
inline constexpr uint16_t kOvercurrent = 0x0080;
inline constexpr uint16_t kOvertemperatureElectronics = 0x0100;
inline constexpr uint16_t kOvertemperatureMotor = 0x0200;
inline constexpr uint16_t kUndervoltage = 0x0400;
// Bit 11 means the watch dog on models of variant 0 and an unknown parameter number on the others.
inline constexpr uint16_t kWatchDog = 0x0800;
inline constexpr uint16_t kParameterNumberInvalid = 0x0800;
inline constexpr uint16_t kReadOnlyWrite = 0x1000;
inline constexpr uint16_t kHallSequence = 0x4000;
inline constexpr uint16_t kOvervoltage = 0x8000;
}  // namespace alarm

}  // namespace kv8::sim
