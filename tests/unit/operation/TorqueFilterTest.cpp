/*
 * Checks a fixed-point smoothing filter for the shown torque. Each Step adds a weighted input to a
 * 32-bit accumulator that keeps 59036/65536 of itself, and returns the accumulator shifted right
 * by 16. Truncation makes a steady 100 settle at 99. Inputs far outside any real torque saturate
 * at the int32 limits instead of wrapping.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "operation/TorqueFilter.h"

namespace kv8::operation {
namespace {

TEST(TorqueFilterTest, ConstantHundredRisesInTheFixedPointStepsAndSettlesAtNinetyNine) {
  TorqueFilter filter;
  // The first step starts from an empty accumulator. An input of 100 adds 650000, the weight shown
  // by the -100 case below, and 650000 >> 16 is 9.
  const std::vector<int32_t> expected = {9, 18, 26, 34, 40, 46, 51, 56, 60, 64, 68, 71};
  std::vector<int32_t> shown;
  for (size_t tick = 0; tick < expected.size(); ++tick)
    shown.push_back(filter.Step(100));
  EXPECT_EQ(shown, expected);

  int32_t last = 0;
  for (int tick = 0; tick < 500; ++tick)
    last = filter.Step(100);
  // After 500 more steps the output has stopped at 99, and the next step confirms it does not keep
  // rising.
  EXPECT_EQ(last, 99);
  EXPECT_EQ(filter.Step(100), 99) << "settled, not creeping";
}

TEST(TorqueFilterTest, DecaysFromItsStateWhenTheInputDropsAndKeepsTheSignOfNegativeTorque) {
  TorqueFilter filter;
  for (int tick = 0; tick < 500; ++tick)
    filter.Step(100);
  // 59036/65536 of the accumulator remains: 99.x * 0.9008 is 90.x.
  EXPECT_EQ(filter.Step(0), 90);
  EXPECT_EQ(filter.Step(0), 81);

  TorqueFilter negative;
  // -650000 shifted right with its sign is -10 (rounds toward minus infinity).
  EXPECT_EQ(negative.Step(-100), -10);
  EXPECT_LT(negative.Accumulator(), 0);
}

// Fifty steps at each extreme pin the accumulator exactly at the int32 maximum, then exactly at
// the minimum.
TEST(TorqueFilterTest, InputsFarBeyondTheDrivesRangeStayWithinTheAccumulator) {
  TorqueFilter filter;
  for (int tick = 0; tick < 50; ++tick)
    filter.Step(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(filter.Accumulator(), std::numeric_limits<int32_t>::max());
  for (int tick = 0; tick < 50; ++tick)
    filter.Step(std::numeric_limits<int32_t>::min());
  EXPECT_EQ(filter.Accumulator(), std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace kv8::operation
