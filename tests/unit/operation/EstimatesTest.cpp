/*
 * Checks the estimates the operating panel derives from raw drive words. The results pass through
 * the same one-decimal text the labels show, so float noise below the shown decimal cannot fail a
 * case. Duty, phase-to-phase volts, supplied power, the two current estimates, mechanical power
 * and truncated torque are each traced with worked numbers.
 */
#include <gtest/gtest.h>

#include "operation/DisplayFormats.h"
#include "operation/Estimates.h"

namespace kv8::operation {
namespace {

// The figures as the labels show them.
std::string Shown(float value) {
  // The unit "X" is a placeholder; only the digits matter for comparison.
  return FixedOneDecimal(value, "X");
}

TEST(EstimatesTest, DutyCountsAwayFromThousandInEitherDirection) {
  struct Case {
    uint16_t pwmDuty;
    const char* duty;
    const char* volts;
  };
  // Duty is the distance from 1000 in tenths of a percent. For example, 1297 and 703 are both 297
  // away and both give 29.7; volts are 24 × 0.297 = 7.128, shown as 7.1. 65535 gives 6453.5 with
  // no clamp to 100.
  const Case cases[] = {
      {1000, "0.0 X", "0.0 X"},  {0, "100.0 X", "24.0 X"}, {2000, "100.0 X", "24.0 X"},
      {1297, "29.7 X", "7.1 X"}, {703, "29.7 X", "7.1 X"}, {65535, "6453.5 X", "1548.8 X"},
  };
  for (const Case& c : cases) {
    const float duty = DutyPercent(c.pwmDuty);
    EXPECT_EQ(Shown(duty), c.duty) << c.pwmDuty;
    EXPECT_EQ(Shown(PhaseToPhaseVolts(duty)), c.volts) << c.pwmDuty;
  }
}

TEST(EstimatesTest, CurrentEstimatesFollowTheSpeedRuleAndNeverDivideByNothing) {
  // Raw 1000 shows as 24.0, the supplied power every case below divides.
  const float suppliedPower = SuppliedPowerWatts(1000);
  EXPECT_EQ(Shown(suppliedPower), "24.0 X");
  struct Case {
    float volts;
    int16_t speed;
    const char* motor;
    const char* phase;
  };
  // At low speed the motor current is P / V, 24 / 24 = 1.0. Above 10 rpm in either direction it is
  // P / (1.5 V), 24 / 36 = 0.67, and phase current is two thirds of that, 0.44. At 0.5 V and 100
  // rpm the motor current is 24 / 0.75 = 32.0.
  const Case cases[] = {
      {24.0F, 0, "1.0 X", "1.0 X"},     // low speed: P / V
      {24.0F, 3000, "0.7 X", "0.4 X"},  // P / (1.5 V), and two thirds of it
      {24.0F, -3000, "0.7 X", "0.4 X"},
      {24.0F, 10, "1.0 X", "1.0 X"},  // 10 rpm exactly is still low speed
      {24.0F, -10, "1.0 X", "1.0 X"},
      {24.0F, 11, "0.7 X", "0.4 X"},
      {24.0F, -11, "0.7 X", "0.4 X"},
      {0.0F, 0, "0.0 X", "0.0 X"},  // no voltage: nothing at any speed
      {0.0F, 3000, "0.0 X", "0.0 X"},
      {0.0F, -3000, "0.0 X", "0.0 X"},
      {0.5F, 0, "0.0 X", "0.0 X"},      // 0.5 V exactly is still too little at low speed
      {0.5F, 100, "32.0 X", "21.3 X"},  // but divides at speed
  };
  for (const Case& c : cases) {
    const CurrentEstimates estimates = EstimateCurrents(suppliedPower, c.volts, c.speed);
    EXPECT_EQ(Shown(estimates.motorAmps), c.motor) << c.volts << " V, " << c.speed << " rpm";
    EXPECT_EQ(Shown(estimates.phaseAmps), c.phase) << c.volts << " V, " << c.speed << " rpm";
  }
}

TEST(EstimatesTest, MechanicalPowerIsTheSameFigureInBothDirections) {
  // A torque of 100 mNm (0.1 N·m) at 3000 rpm gives 0.1 × 3000 × 2π / 60 = 31.4 W; the sign of the
  // speed is dropped.
  EXPECT_EQ(Shown(MechanicalPowerWatts(100, 3000)), "31.4 X");
  EXPECT_EQ(Shown(MechanicalPowerWatts(100, -3000)), "31.4 X");
  EXPECT_EQ(Shown(MechanicalPowerWatts(100, 0)), "0.0 X");
}

TEST(EstimatesTest, RawTorqueIsTruncatedMilliNewtonMetres) {
  // 1667 gives 100.02 and 1666 gives 99.96, so the fraction is dropped, not rounded. 65535 gives
  // 3932.
  EXPECT_EQ(RawTorque(MotorCurrentAmps(1667)), 100);  // 100.02
  EXPECT_EQ(RawTorque(MotorCurrentAmps(1666)), 99);   // 99.96
  EXPECT_EQ(RawTorque(MotorCurrentAmps(0)), 0);
  EXPECT_EQ(RawTorque(MotorCurrentAmps(65535)), 3932);
  EXPECT_EQ(Shown(MotorVolts(7100)), "7.1 X");
}

}  // namespace
}  // namespace kv8::operation
