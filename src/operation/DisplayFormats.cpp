/*
 * Turns measured values into label text with fixed printf forms. Each goes through a two-pass
 * snprintf that first sizes the buffer and then prints into it. The duty and one-decimal texts
 * append the unit after printing, so a percent sign never passes through the format.
 */
#include "operation/DisplayFormats.h"

#include <cstdio>
#include <vector>

namespace kv8::operation {
namespace {

// snprintf in two passes: a huge value still fits.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  // A format error (negative length) or empty output gives an empty string.
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  std::snprintf(buffer.data(), buffer.size(), format, args...);
  // The string takes `length` characters, leaving out the terminator snprintf wrote.
  return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

std::string FixedOneDecimal(double value, std::string_view unit) {
  std::string text = Printed("%2.1f", value);
  text += ' ';
  text += unit;
  return text;
}

std::string TorqueText(int32_t torqueMilliNewtonMetres) {
  return Printed("%4d mNm", static_cast<int>(torqueMilliNewtonMetres));
}

std::string DutyPercentText(double dutyPercent) {
  return FixedOneDecimal(dutyPercent, "%");
}

std::string SwitchText(uint16_t position) {
  return Printed("0x%04X", static_cast<unsigned>(position));
}

std::string TemperatureText(int temperatureCelsius) {
  return std::to_string(temperatureCelsius) + " °C";
}

}  // namespace kv8::operation
