/*
 * Decodes the raw bytes of one status-block read into a StatusBlock. The status word and the
 * parameter-error word are kept apart, and the remaining values go into the OperatingBlock the
 * panel displays. Each field is read at its register offset from drive::input with the matching
 * signed or unsigned decoder.
 */
#include "operation/OperatingBlock.h"

#include "drive/RegisterDecoders.h"
#include "drive/RegisterMap.h"

namespace kv8::operation {

StatusBlock DecodeStatusBlock(std::span<const uint8_t> data) {
  namespace in = drive::input;
  StatusBlock block;
  block.StatusWord = drive::Unsigned16(data, in::kStatusWord);
  block.ParameterErrorWord = drive::Unsigned32(data, in::kParameterErrorWord);
  OperatingBlock& v = block.values;
  v.AlarmWord = drive::Unsigned16(data, in::kAlarmWord);
  v.ActualPosition = drive::Signed32(data, in::kActualPosition);
  v.ActualSpeed = drive::Signed16(data, in::kActualSpeed);
  v.PositionError = drive::Signed32(data, in::kPositionError);
  // The motor's byte travels first.
  const drive::SignedBytePair temperatures =
      drive::SplitSignedBytes(drive::Unsigned16(data, in::kTemperatures));
  // One register holds both temperatures as signed bytes, the motor's in the high byte. For
  // example, 0x28 0xE2 gives a motor temperature of 40 and an electronics temperature of -30.
  v.MotorTemperature = temperatures.high;
  v.ElectronicsTemperature = temperatures.low;
  v.MotorVoltage = drive::Unsigned16(data, in::kMotorVoltage);
  v.MotorCurrent = drive::Unsigned16(data, in::kMotorCurrent);
  // Only the low byte keeps the hall state; the upper bits are dropped.
  v.HallState = static_cast<uint8_t>(drive::Unsigned16(data, in::kHallState) & 0xFF);
  v.PwmDuty = drive::Unsigned16(data, in::kPwmDuty);
  v.BaudRateSwitch = drive::Unsigned16(data, in::kBaudRateSwitch);
  v.NodeIdSwitch = drive::Unsigned16(data, in::kNodeIdSwitch);
  return block;
}

}  // namespace kv8::operation
