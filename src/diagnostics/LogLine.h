#pragma once

#include <string>

#include "link/RtuFraming.h"

namespace kv8::diagnostics {

// "0x" and two upper-case hexadecimal digits, high digit first: 0xA0 gives "0xA0".
std::string FormatHexByte(uint8_t byte);

// "Tx: " or "Rx: ", then every byte of the frame as FormatHexByte gives it, each followed by one
// space: 4 + 5n characters for n bytes. Sized for every frame the buffers hold, so the 95-byte
// reply of the parameter read is never cut.
std::string ComposeLogLine(int direction, const link::Frame& frame);

// The local time of day as the log file stamps it; hour and date are not written.
struct TimeOfDay {
  int minute = 0;
  int second = 0;
  int hundredth = 0;
};

// "mm:ss.hh " with a trailing space.
std::string FormatTimeStamp(const TimeOfDay& time);

// The wall clock's local time, hundredths truncated from milliseconds.
TimeOfDay LocalTimeOfDay();

}  // namespace kv8::diagnostics
