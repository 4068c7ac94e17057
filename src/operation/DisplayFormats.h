#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv8::operation {

// The printf forms the measurement labels use, with the unit that follows the number.

// "%2.1f" and then the unit: one decimal, at least two characters ("0.0 V", "24.0 W").
std::string FixedOneDecimal(double value, std::string_view unit);
// "%4d mNm": the torque right-aligned in at least four characters.
std::string TorqueText(int32_t torqueMilliNewtonMetres);
// The duty cycle, "%2.1f %": the trailing lone percent sign is printed as it stands.
std::string DutyPercentText(double dutyPercent);
// "0x" and four upper-case hexadecimal digits, for a DIP-switch position.
std::string SwitchText(uint16_t position);
// A temperature in whole degrees: "25 °C", "-1 °C".
std::string TemperatureText(int temperatureCelsius);

}  // namespace kv8::operation
