/*
 * Reads the clock now and returns its local calendar fields, all zero when conversion fails.
 */
#include "platform/LocalCalendar.h"

#include <chrono>
#include <ctime>

#include "platform/LocalTime.h"

namespace kv8::platform {

CalendarTime LocalCalendarTime() {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  if (!ToLocalTime(seconds, local)) return {};
  // tm counts years from 1900 and months from 0, hence the additions.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace kv8::platform
