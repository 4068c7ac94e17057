/*
 * Floors the time to milliseconds, splits it into a calendar day and the time since midnight, and
 * prints both in the ISO-8601 form, ending in Z.
 */
#include "tools/TimeStamp.h"

#include <cstdio>

namespace kv8::tools {

std::string UtcTimeStamp(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto milliseconds = floor<std::chrono::milliseconds>(time);
  // Flooring rather than truncating keeps times before the epoch on the right day, with a
  // non-negative time of day.
  const auto day = floor<days>(milliseconds);
  const year_month_day date(day);
  const hh_mm_ss clock(milliseconds - day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int{date.year()},
                unsigned{date.month()}, unsigned{date.day()},
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()),
                static_cast<int>(clock.subseconds().count()));
  return text;
}

}  // namespace kv8::tools
