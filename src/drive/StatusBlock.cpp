/*
 * Decodes one status-block reply into the status word, the parameter error word and the operating
 * measures. Each field is read at its input-register address through the register decoders, so a
 * field beyond a short reply stays 0 rather than failing.
 */
#include "drive/StatusBlock.h"

#include "drive/RegisterDecoders.h"
#include "drive/RegisterMap.h"

namespace kv8::drive {

StatusBlock DecodeStatusBlock(std::span<const uint8_t> data) {
  namespace in = input;
  StatusBlock block;
  block.StatusWord = Unsigned16(data, in::kStatusWord);
  // Registers 8 and 9, with the high word from register 8.
  block.ParameterErrorWord = Unsigned32(data, in::kParameterErrorWord);
  OperatingBlock& v = block.values;
  v.AlarmWord = Unsigned16(data, in::kAlarmWord);
  v.ActualPosition = Signed32(data, in::kActualPosition);
  v.ActualSpeed = Signed16(data, in::kActualSpeed);
  v.PositionError = Signed32(data, in::kPositionError);
  // The motor's byte travels first.
  const SignedBytePair temperatures = SplitSignedBytes(Unsigned16(data, in::kTemperatures));
  v.MotorTemperature = temperatures.high;
  v.ElectronicsTemperature = temperatures.low;
  v.MotorVoltage = Unsigned16(data, in::kMotorVoltage);
  v.MotorCurrent = Unsigned16(data, in::kMotorCurrent);
  // Only the low byte is kept: 0x1203 gives 3.
  v.HallState = static_cast<uint8_t>(Unsigned16(data, in::kHallState) & 0xFF);
  v.PwmDuty = Unsigned16(data, in::kPwmDuty);
  v.BaudRateSwitch = Unsigned16(data, in::kBaudRateSwitch);
  v.NodeIdSwitch = Unsigned16(data, in::kNodeIdSwitch);
  return block;
}

}  // namespace kv8::drive
