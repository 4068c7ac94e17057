#pragma once

#include <cstdint>
#include <span>

namespace kv8::drive {

// The measures of the status block (input registers 0 to 15) that the operating panel keeps
// between ticks. Held until the next good read; connecting and disconnecting keep them.
struct OperatingBlock {
  uint16_t AlarmWord = 0;
  int32_t ActualPosition = 0;  // pulses
  int16_t ActualSpeed = 0;     // rpm
  int32_t PositionError = 0;   // pulses
  int8_t ElectronicsTemperature = 0;
  int8_t MotorTemperature = 0;
  uint16_t MotorVoltage = 0;  // mV
  uint16_t MotorCurrent = 0;  // mA
  uint8_t HallState = 0;
  uint16_t PwmDuty = 0;  // 1000 is 0 %, 0.1 % per unit away from it
  uint16_t BaudRateSwitch = 0;
  uint16_t NodeIdSwitch = 0;
};

// The whole block as decoded: the status word and the parameter error word have owners of
// their own (the link's image and the parameter set).
struct StatusBlock {
  uint16_t StatusWord = 0;
  uint32_t ParameterErrorWord = 0;
  OperatingBlock values;
};

// The data bytes of the status-block reply: register n at bytes 2n (high) and 2n + 1.
StatusBlock DecodeStatusBlock(std::span<const uint8_t> data);

}  // namespace kv8::drive
