#include <gtest/gtest.h>

#include <optional>

#include "operation/ExtraReadTiming.h"

namespace kv8::operation {
namespace {

using platform::Duration;
using platform::Milliseconds;

// One character at 9600 8E1 (11 bits) and at 115200 8E1, as the link's pace gives them.
constexpr Duration kChar9600{1145};
constexpr Duration kChar115200{95};

TEST(ExtraReadTimingTest, LineTimeCoversBothFramesBothGapsAndTheTurnaround) {
  // 8 + 37 characters of frames and 7 of gaps: 52 characters, then the drive's allowance.
  EXPECT_EQ(StatusReadLineTime(kChar9600), kChar9600 * 52 + kDriveTurnaroundAllowance);
  // A status read the tool makes at 9600 baud takes 59.6 ms with the simulated drive's
  // turnaround of 3.5 characters; the estimate must never be shorter.
  EXPECT_GE(StatusReadLineTime(kChar9600), Duration{59'600});
}

struct StartCase {
  const char* name;
  Duration now;
  std::optional<Duration> lastReadStart;
  Duration characterTime;
  Duration nextTick;
  std::optional<Duration> expected;
};

TEST(ExtraReadTimingTest, StartsOnlyWhenTheReadEndsBeforeTheTickWithItsMargin) {
  const Duration line9600 = StatusReadLineTime(kChar9600);
  const Duration line115200 = StatusReadLineTime(kChar115200);
  const Duration tick = Milliseconds(400);
  const StartCase cases[] = {
      {"after the 9600 tick's frames: fits", Milliseconds(286), Milliseconds(200), kChar9600, tick,
       Milliseconds(286)},
      {"ends exactly at the margin", tick - line9600 - kTickMargin, Milliseconds(200), kChar9600,
       tick, tick - line9600 - kTickMargin},
      {"one microsecond too late", tick - line9600 - kTickMargin + Duration{1}, Milliseconds(200),
       kChar9600, tick, std::nullopt},
      {"a second read of the same period at 9600", Milliseconds(352), Milliseconds(286), kChar9600,
       tick, std::nullopt},
      {"no read yet: at once", Milliseconds(10), std::nullopt, kChar9600, tick, Milliseconds(10)},
      {"within the spacing: waits for it", Milliseconds(208), Milliseconds(200), kChar115200, tick,
       Milliseconds(220)},
      {"spacing long past: at once", Milliseconds(300), Milliseconds(220), kChar115200, tick,
       Milliseconds(300)},
      {"the spacing pushes it past the tick", Milliseconds(370), Milliseconds(380) - line115200,
       kChar115200, tick, std::nullopt},
      {"last spaced read of the period at 115200", Milliseconds(365), Milliseconds(360),
       kChar115200, tick, Milliseconds(380)},
      {"the tick already due", tick, Milliseconds(200), kChar9600, tick, std::nullopt},
  };
  for (const StartCase& c : cases) {
    EXPECT_EQ(ExtraReadStart(c.now, c.lastReadStart, c.characterTime, c.nextTick), c.expected)
        << c.name;
  }
}

}  // namespace
}  // namespace kv8::operation
