/*
 * Checks the parameter rules. The soft-limit maximum and the preset limit both derive from
 * distance per revolution. The defaults are checked, along with signed values that span two
 * registers and the error word that flags invalid settings.
 */
#include "sim/ParameterRules.h"

#include <gtest/gtest.h>

namespace kv8::sim {
namespace {

TEST(ParameterRulesTest, SoftLimitDeltaMaxRoundsInSinglePrecision) {
  struct Case {
    uint16_t distancePerRev;
    int64_t max;
  };
  // Each maximum is 32767 × distance per revolution, rounded to single precision, minus 1. For
  // 4095, 134180865 rounds to 134180864, giving 134180863. For 4096 the product is exact. For 0
  // the result is -1.
  const Case cases[] = {
      {1000, 32766999},  {2500, 81917503},  // 81917500 becomes 81917504 in single precision
      {4095, 134180863}, {4096, 134213631}, {1, 32766}, {0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoftLimitDeltaMax(c.distancePerRev), c.max) << c.distancePerRev;
  }
}

TEST(ParameterRulesTest, PresetLimitIsTheEncoderRangeInPulses) {
  // The limit is 65536 × distance per revolution: 65536000 for 1000, and 2^28 for 4096.
  EXPECT_EQ(PresetLimit(1000), 65536000);
  EXPECT_EQ(PresetLimit(4096), 268435456);
  EXPECT_EQ(PresetLimit(0), 0);
}

TEST(ParameterRulesTest, DefaultsAreValidAndBelievable) {
  const ParameterSet defaults = DefaultParameters();
  EXPECT_EQ(ParameterErrorWord(defaults), 0u);
  EXPECT_EQ(defaults[holding::kDistancePerRev], 1000);
  EXPECT_EQ(defaults[holding::kJogSpeed], 300);
  EXPECT_EQ(defaults[holding::kWorkSpeed], 1000);
  EXPECT_EQ(defaults[holding::kAcceleration], 50);
  EXPECT_EQ(defaults[holding::kDeceleration], 50);
  // The default delta of 1000000 lies within the maximum of 32766999 for 1000.
  EXPECT_EQ(ParameterValue(defaults, RuleOf(holding::kSoftLimitDeltaPos)), 1000000);
}

TEST(ParameterRulesTest, WideValuesAreSignedHighWordFirst) {
  ParameterSet set{};
  const ParameterRule& preset = RuleOf(holding::kPreset);
  // -15 as a 32-bit value is 0xFFFFFFF1. The high word 0xFFFF is stored first and the low word
  // 0xFFF1 second.
  StoreParameterValue(set, preset, -15);
  EXPECT_EQ(set[holding::kPreset], 0xFFFF);
  EXPECT_EQ(set[holding::kPreset + 1], 0xFFF1);
  EXPECT_EQ(ParameterValue(set, preset), -15);
  // 65536 is 0x00010000, split into high word 1 and low word 0.
  StoreParameterValue(set, preset, 65536);
  EXPECT_EQ(set[holding::kPreset], 0x0001);
  EXPECT_EQ(set[holding::kPreset + 1], 0x0000);
}

// Three bits are set: one for the zero distance per revolution itself and one for each of the two
// deltas.
TEST(ParameterRulesTest, ZeroDistancePerRevFlagsItselfAndTheDeltas) {
  ParameterSet set = DefaultParameters();
  set[holding::kDistancePerRev] = 0;
  // Deltas of 1000000 exceed the limit -1; a preset of 0 stays within 0..0.
  EXPECT_EQ(ParameterErrorWord(set), (1u << 1) | (1u << 4) | (1u << 5));
}

}  // namespace
}  // namespace kv8::sim
