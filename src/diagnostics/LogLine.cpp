/*
 * Turns frames and the wall clock into log text: a direction prefix followed by the hex bytes of
 * one frame, and a minute, second and hundredth stamp. ComposeLogLine builds each byte with
 * FormatHexByte, and LocalTimeOfDay supplies the time that FormatTimeStamp writes.
 */
#include "diagnostics/LogLine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/LocalTime.h"

namespace kv8::diagnostics {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr size_t kPrefixChars = 4;   // "Tx: "
constexpr size_t kCharsPerByte = 5;  // "0xAB "

}  // namespace

std::string FormatHexByte(uint8_t byte) {
  // Byte 0xA0: 0xA0 >> 4 is 10, which picks 'A', and 0xA0 & 0x0F is 0, which picks '0'.
  return {'0', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
}

std::string ComposeLogLine(int direction, const link::Frame& frame) {
  // Only bytes the buffer holds are shown: a length field of 8 over a 6-byte buffer gives 6 bytes.
  const size_t length = std::min<size_t>(frame.length, frame.bytes.size());
  std::string line;
  line.reserve(kPrefixChars + kCharsPerByte * length);
  // Any direction other than kRequestSent is written as a reply.
  line += direction == link::kRequestSent ? "Tx: " : "Rx: ";
  for (size_t i = 0; i < length; ++i) {
    line += FormatHexByte(frame.bytes[i]);
    line += ' ';
  }
  return line;
}

std::string FormatTimeStamp(const TimeOfDay& time) {
  char stamp[16];
  // Each field is reduced modulo 100 so it fits two digits; the stamp is 9 characters plus the
  // terminator.
  std::snprintf(stamp, sizeof stamp, "%02d:%02d.%02d ", time.minute % 100, time.second % 100,
                time.hundredth % 100);
  return stamp;
}

TimeOfDay LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Milliseconds past the whole second, such as 234, later truncated to 23 hundredths.
  const auto millisecond =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // A failed conversion gives a zero time of day, stamped 00:00.00.
  std::tm local{};
  // Not std::localtime: the tool thread is not the only thread of the process.
  if (!platform::ToLocalTime(seconds, local)) return {};
  return {local.tm_min, local.tm_sec, static_cast<int>(millisecond / 10)};
}

}  // namespace kv8::diagnostics
