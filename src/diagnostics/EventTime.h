#pragma once

#include <chrono>
#include <string>

namespace kv8::diagnostics {

// When an event happened, as its row and its file name say it.
struct EventTime {
  std::string iso;   // "2026-12-15T06:12:03.123+01:00", local time and the zone's offset
  std::string date;  // "2026-12-15", the local date: the day's file
};

// `time` in the computer's time zone; the offset is the one in force at that moment, so rows
// across a change of summer time still sort and subtract. UTC when the zone cannot be told.
EventTime LocalEventTime(std::chrono::system_clock::time_point time);

// `time` at a fixed offset from UTC (tests and scenarios, which must not depend on the zone).
EventTime EventTimeAt(std::chrono::system_clock::time_point time, std::chrono::minutes offset);

}  // namespace kv8::diagnostics
