#pragma once

namespace kv8::platform {

// The computer's local date and time to the second, as a person reads it off a clock.
struct CalendarTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Now, in the computer's time zone; all zero when the system cannot tell.
CalendarTime LocalCalendarTime();

}  // namespace kv8::platform
