/*
 * Checks the simulated clock. Sleep and AdvanceTo move Now forward and run every scheduled event
 * whose time has come, in time order, with Now set to that event's own time. Later events stay
 * queued. An event scheduled from inside another event runs in the same advance if it falls due,
 * and an advance to an earlier time leaves Now where it is.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"

namespace kv8::platform {
namespace {

TEST(VirtualClock, SleepRunsDueEventsInTimeOrderAtTheirOwnTime) {
  VirtualClock clock;
  std::vector<std::pair<int, int64_t>> ran;
  clock.Schedule(Milliseconds(30), [&] { ran.emplace_back(3, clock.Now().count()); });
  clock.Schedule(Milliseconds(10), [&] { ran.emplace_back(1, clock.Now().count()); });
  clock.Schedule(Milliseconds(10), [&] { ran.emplace_back(2, clock.Now().count()); });
  clock.Schedule(Milliseconds(50), [&] { ran.emplace_back(4, clock.Now().count()); });
  clock.Sleep(Milliseconds(30));
  EXPECT_EQ(clock.Now(), Milliseconds(30));
  ASSERT_EQ(ran.size(), 3u);
  // Now().count() is in microseconds, so the 10 ms event reads 10'000. The two 10 ms events run in
  // the order they were scheduled.
  EXPECT_EQ(ran[0], std::make_pair(1, int64_t{10'000}));
  EXPECT_EQ(ran[1], std::make_pair(2, int64_t{10'000}));
  EXPECT_EQ(ran[2], std::make_pair(3, int64_t{30'000}));
  // The 50 ms event lies past the sleep and stays queued as the next one due.
  EXPECT_EQ(clock.NextEventTime(), Milliseconds(50));
}

TEST(VirtualClock, EventScheduledByAnEventRunsInTheSameAdvance) {
  VirtualClock clock;
  int chained = 0;
  clock.Schedule(Milliseconds(5),
                 [&] { clock.ScheduleAfter(Milliseconds(5), [&] { ++chained; }); });
  // The 5 ms event schedules another event 5 ms after its own time, at 10 ms, which is still
  // inside this advance, so it runs too.
  clock.AdvanceTo(Milliseconds(10));
  EXPECT_EQ(chained, 1);
  clock.AdvanceTo(Milliseconds(2));  // never goes back
  EXPECT_EQ(clock.Now(), Milliseconds(10));
}

}  // namespace
}  // namespace kv8::platform
