#pragma once

#include <cstdint>
#include <string>

namespace kv8::diagnostics {

// The texts of the encoder test panel, each from the snapshot's values alone.

// A count: the value in decimal, then " (0x", the value in upper-case hexadecimal zero-padded to
// at least `hexDigits` digits, then ")". A 32-bit field (`signed32`) shows its decimal signed and
// then takes eight hexadecimal digits when its top bit is set. `hexDigits` 0: decimal only.
std::string CountText(uint32_t value, bool signed32, int hexDigits);

// "0x" and the 32 error bits as eight upper-case hexadecimal digits.
std::string ErrorBitsText(uint32_t errorBits);

// The highest sensor (1 to 24) whose error bit is set, 0 when none is; bits 24 to 31 name no
// sensor.
int ProblemSensor(uint32_t errorBits);
// The caption language's lead ("Possibile problema su M") and the sensor number.
std::string ProblemText(const std::string& lead, int sensor);

// Twelve sensor bits from `highBit` down, each "1" or "0" followed by a tab, the last included.
std::string BitRowText(uint32_t sensorBits, int highBit);
// The names of the twelve sensors from `highSensor` down, two digits each ("M24", "M09"), joined
// by single tabs with none at the end: each name stands above its digit of the bit row.
std::string SensorHeadingText(int highSensor);

}  // namespace kv8::diagnostics
