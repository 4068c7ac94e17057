/*
 * Formats a moment as an ISO 8601 local time and a file date. The offset is either given, or found
 * from the platform's local calendar time for that second.
 */
#include "diagnostics/EventTime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/LocalTime.h"

namespace kv8::diagnostics {

EventTime EventTimeAt(std::chrono::system_clock::time_point time, std::chrono::minutes offset) {
  using namespace std::chrono;
  // Adding the offset turns the UTC moment into local wall-clock time, which is then split into a
  // calendar day and a time of day.
  const auto local = floor<milliseconds>(time) + offset;
  const auto day = floor<days>(local);
  const year_month_day date(day);
  const hh_mm_ss clock(local - day);
  const long offsetMinutes = static_cast<long>(offset.count());
  char dateText[32];
  std::snprintf(dateText, sizeof dateText, "%04d-%02u-%02u", int{date.year()},
                unsigned{date.month()}, unsigned{date.day()});
  char text[80];
  std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d.%03d%c%02ld:%02ld", dateText,
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()),
                static_cast<int>(clock.subseconds().count()), offsetMinutes < 0 ? '-' : '+',
                std::labs(offsetMinutes) / 60, std::labs(offsetMinutes) % 60);
  return {text, dateText};
}

EventTime LocalEventTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(time);
  std::tm local{};
  // With no local time, the offset is 0 and the text ends "+00:00".
  if (!platform::ToLocalTime(seconds, local)) return EventTimeAt(time, minutes(0));
  // The offset is the local calendar time read as if it were UTC, less the moment itself.
  const sys_days day = year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) /
                       std::chrono::day(static_cast<unsigned>(local.tm_mday));
  const sys_seconds asUtc =
      day + hours(local.tm_hour) + minutes(local.tm_min) + std::chrono::seconds(local.tm_sec);
  // Both sides use the same whole second, so the dropped subseconds cancel. A local reading of
  // 07:12:03 for the moment 06:12:03 UTC gives +60 minutes.
  const auto offset = floor<minutes>(asUtc - sys_seconds(std::chrono::seconds(seconds)));
  return EventTimeAt(time, offset);
}

}  // namespace kv8::diagnostics
