/*
 * Checks that `UtcTimeStamp` formats a system-clock time point as ISO 8601 UTC with exactly three
 * millisecond digits and a trailing Z.
 */
#include "tools/TimeStamp.h"

#include <gtest/gtest.h>

namespace kv8::tools {
namespace {

TEST(TimeStampTest, UtcWithMilliseconds) {
  using namespace std::chrono;
  // Builds a time point from a calendar day plus a time of day, so each case reads as a date and a
  // clock time.
  const auto at = [](sys_days day, milliseconds time) {
    return system_clock::time_point(day) + time;
  };
  // The epoch itself gives all zeros, including the milliseconds.
  EXPECT_EQ(UtcTimeStamp(at(sys_days(1970y / January / 1), milliseconds(0))),
            "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(UtcTimeStamp(at(sys_days(2026y / December / 14),
                            hours(21) + minutes(8) + seconds(19) + milliseconds(123))),
            "2026-12-14T21:08:19.123Z");
  // A leap day at the last millisecond before midnight must not spill over into March.
  EXPECT_EQ(UtcTimeStamp(at(sys_days(2024y / February / 29),
                            hours(23) + minutes(59) + seconds(59) + milliseconds(999))),
            "2024-02-29T23:59:59.999Z");
  // Microseconds are cut, never rounded into the next second.
  EXPECT_EQ(
      UtcTimeStamp(system_clock::time_point(sys_days(2026y / January / 1)) + microseconds(999'999)),
      "2026-01-01T00:00:00.999Z");
}

}  // namespace
}  // namespace kv8::tools
