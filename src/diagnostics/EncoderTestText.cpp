/*
 * Builds the encoder test panel's texts from plain numbers: counts in decimal and hexadecimal, the
 * error word, the highest failing sensor, and two tab-separated rows that set twelve sensor bits
 * under their names. No function keeps state.
 */
#include "diagnostics/EncoderTestText.h"

#include <array>
#include <cstdio>

namespace kv8::diagnostics {
namespace {

constexpr int kSensorBits = 24;
constexpr int kBitsPerRow = 12;

// Every text here is a few dozen characters at most.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  // Output longer than 63 characters is cut, because snprintf always ends the buffer with a
  // terminator; a failed (negative) or zero length gives an empty string.
  std::array<char, 64> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), format, args...);
  return length > 0 ? std::string(buffer.data()) : std::string();
}

}  // namespace

std::string CountText(uint32_t value, bool signed32, int hexDigits) {
  const std::string decimal =
      signed32 ? std::to_string(static_cast<int32_t>(value)) : std::to_string(value);
  if (hexDigits == 0) return decimal;
  // The asterisk takes hexDigits as the minimum width, so 300 with hexDigits 4 gives "300
  // (0x012C)".
  return decimal + Printed(" (0x%0*X)", hexDigits, static_cast<unsigned>(value));
}

std::string ErrorBitsText(uint32_t errorBits) {
  return Printed("0x%08X", static_cast<unsigned>(errorBits));
}

int ProblemSensor(uint32_t errorBits) {
  int sensor = 0;
  for (int k = 1; k <= kSensorBits; ++k) {
    // Sensor k is bit k-1, and each later hit overwrites an earlier one, so 0x05 (bits 0 and 2)
    // gives sensor 3.
    if ((errorBits >> (k - 1) & 1u) != 0) sensor = k;
  }
  return sensor;
}

std::string ProblemText(const std::string& lead, int sensor) {
  return lead + std::to_string(sensor);
}

std::string BitRowText(uint32_t sensorBits, int highBit) {
  std::string row;
  for (int bit = highBit; bit > highBit - kBitsPerRow; --bit) {
    row += (sensorBits >> bit & 1u) != 0 ? '1' : '0';
    row += '\t';
  }
  return row;
}

std::string SensorHeadingText(int highSensor) {
  std::string heading;
  for (int sensor = highSensor; sensor > highSensor - kBitsPerRow; --sensor) {
    if (!heading.empty()) heading += '\t';
    heading += Printed("M%02d", sensor);
  }
  return heading;
}

}  // namespace kv8::diagnostics
