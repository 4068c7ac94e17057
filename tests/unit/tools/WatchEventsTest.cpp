/*
 * Checks `PrintAlarmEvents`, which compares the previous alarm word with the current one. It
 * writes one JSON line for each bit that differs, in rising bit order. Each line carries the time
 * text given, the bit number, its name and on or off.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tools/WatchEvents.h"

namespace kv8::tools {
namespace {

// This text is copied into every event unchanged; the function does not parse it.
constexpr char kTime[] = "2026-12-14T21:08:19.123Z";

TEST(WatchEventsTest, AlarmsAlreadyOnAtTheFirstReadAreTheirRising) {
  std::ostringstream out;
  // With no previous word, every set bit is news: 0x0048 is 0x0040 plus 0x0008, so bits 3 and 6
  // come out as on.
  PrintAlarmEvents(std::nullopt, 0x0048, kTime, out);
  EXPECT_EQ(out.str(),
            "{\"event\":\"alarm\",\"time\":\"2026-12-14T21:08:19.123Z\",\"bit\":3,"
            "\"name\":\"FollowingError\",\"state\":\"on\"}\n"
            "{\"event\":\"alarm\",\"time\":\"2026-12-14T21:08:19.123Z\",\"bit\":6,"
            "\"name\":\"Emergency\",\"state\":\"on\"}\n");
}

TEST(WatchEventsTest, OnlyTheBitsThatChangedAreTold) {
  std::ostringstream out;
  // 0x0048 to 0x8008: bit 3 is set in both and stays silent, bit 6 turns off and bit 15 turns on.
  PrintAlarmEvents(0x0048, 0x8008, kTime, out);
  EXPECT_EQ(out.str(),
            "{\"event\":\"alarm\",\"time\":\"2026-12-14T21:08:19.123Z\",\"bit\":6,"
            "\"name\":\"Emergency\",\"state\":\"off\"}\n"
            "{\"event\":\"alarm\",\"time\":\"2026-12-14T21:08:19.123Z\",\"bit\":15,"
            "\"name\":\"Overvoltage\",\"state\":\"on\"}\n");
  std::ostringstream quiet;
  // Equal words write nothing.
  PrintAlarmEvents(0x8008, 0x8008, kTime, quiet);
  // A first read with no alarms set also writes nothing.
  PrintAlarmEvents(std::nullopt, 0, kTime, quiet);
  EXPECT_EQ(quiet.str(), "");
}

}  // namespace
}  // namespace kv8::tools
