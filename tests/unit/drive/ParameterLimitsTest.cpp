#include "drive/ParameterLimits.h"

#include <gtest/gtest.h>

#include "drive/RegisterMap.h"

namespace kv8::drive {
namespace {

struct LimitCase {
  int32_t distancePerRev;
  int64_t deltaMax;
  int64_t presetMin;
  int64_t presetMax;
};

// The dependent limits go through single precision: 32767 x W is rounded to a 24-bit mantissa
// (to nearest, ties to even) before truncation, which shows from W = 512 on (products >= 2^24).
const LimitCase kLimitCases[] = {
    {1000, 32766999, -65536000, 65536000},     // exact: 32767000 is even
    {2500, 81917503, -163840000, 163840000},   // 81917500 is a tie, goes to 81917504
    {2049, 67139583, -134283264, 134283264},   // 67139583 rounds up to 67139584
    {2051, 67205119, -134414336, 134414336},   // 67205117 rounds up to 67205120
    {4095, 134180863, -268369920, 268369920},  // 134180865 rounds down to 134180864
    {4096, 134213631, -268435456, 268435456},  // the largest valid distance: 2^27 - 4096 - 1
    {1, 32766, -65536, 65536},
    {0, -1, 0, 0},  // as read from a drive that holds 0
    {32767, 1073676287, -2147418112, 2147418112},
    {32768, 1073709055, -2147483648, 2147483648},  // preset limit beyond the int32 range
    {65535, 2147385343, -4294901760, 4294901760},
};

TEST(ParameterLimits, DependentLimitsRoundThroughSinglePrecision) {
  for (const LimitCase& c : kLimitCases) {
    SCOPED_TRACE(testing::Message() << "DistancePerRev " << c.distancePerRev);
    EXPECT_EQ(SoftLimitDeltaMax(c.distancePerRev), c.deltaMax);
    EXPECT_EQ(PresetLimitMin(c.distancePerRev), c.presetMin);
    EXPECT_EQ(PresetLimitMax(c.distancePerRev), c.presetMax);

    const LimitTables tables = ComputeParameterLimits(c.distancePerRev);
    for (int32_t delta : {holding::kSoftLimitDeltaPos, holding::kSoftLimitDeltaNeg}) {
      EXPECT_EQ(tables.minimum[delta], 0);
      EXPECT_EQ(tables.maximum[delta], c.deltaMax);
    }
    EXPECT_EQ(tables.minimum[holding::kPreset], c.presetMin);
    EXPECT_EQ(tables.maximum[holding::kPreset], c.presetMax);
  }
}

TEST(ParameterLimits, FixedLimitsDoNotDependOnDistance) {
  struct Fixed {
    int32_t reg;
    int64_t min;
    int64_t max;
  };
  const Fixed kFixed[] = {
      {holding::kDistancePerRev, 1, 4096},
      {holding::kPositionWindow, 0, 65535},
      {holding::kPositionWindowTime, 0, 10000},
      {holding::kMaxFollowingError, 0, 1000000},
      {holding::kPositionKp, 0, 1000},
      {holding::kPositionKi, 0, 1000},
      {holding::kAcceleration, 1, 500},
      {holding::kDeceleration, 1, 500},
      {holding::kJogSpeed, 1, 3000},
      {holding::kWorkSpeed, 1, 3000},
      {holding::kCountDirection, 0, 1},
      {holding::kJogStepLength, 1, 10000},
  };
  for (int32_t distance : {0, 1000, 4096}) {
    const LimitTables tables = ComputeParameterLimits(distance);
    for (const Fixed& f : kFixed) {
      SCOPED_TRACE(testing::Message() << "register " << f.reg << ", distance " << distance);
      EXPECT_EQ(tables.minimum[f.reg], f.min);
      EXPECT_EQ(tables.maximum[f.reg], f.max);
    }
    // The offset has no limits, and neither has the low register of a 32-bit pair.
    for (int32_t unset : {holding::kPositionOffset, holding::kPreset + 1, 21, 99}) {
      EXPECT_EQ(tables.minimum[unset], 0);
      EXPECT_EQ(tables.maximum[unset], 0);
    }
  }
}

}  // namespace
}  // namespace kv8::drive
