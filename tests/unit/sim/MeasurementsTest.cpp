/*
 * Checks Measurements, which is stepped with a time step, a speed, an acceleration, a torque flag
 * and an open-loop duty. From these it derives winding current, PWM duty, motor voltage, a
 * saturation flag and two temperatures that settle towards a level set by the current.
 */
#include "sim/Measurements.h"

#include <gtest/gtest.h>

namespace kv8::sim {
namespace {

// Steps every millisecond in closed loop: the open-loop flag is false and the set duty is 0.
void RunFor(Measurements& m, double seconds, double rpm, double accel, bool torque = true) {
  for (int i = 0; i < static_cast<int>(seconds * 1000); ++i)
    m.Step(0.001, rpm, accel, torque, false, 0);
}

TEST(MeasurementsTest, StandstillHoldsWithALittleCurrent) {
  Measurements m;
  RunFor(m, 0.1, 0, 0);
  // At standstill with torque on, 0.25 A flows and the duty is 0. With torque off, the current
  // drops to 0.
  EXPECT_NEAR(m.CurrentA(), 0.25, 1e-9);
  EXPECT_EQ(m.Duty(), 0);
  EXPECT_FALSE(m.Saturated());
  RunFor(m, 0.1, 0, 0, false);
  EXPECT_EQ(m.CurrentA(), 0);
}

TEST(MeasurementsTest, SpeedAndRampTakeVoltageAndCurrent) {
  Measurements m;
  RunFor(m, 0.5, -3000, 0);
  // At 3000 rpm backwards, 0.7 A flows and the duty is close to full scale.
  EXPECT_NEAR(m.CurrentA(), 0.7, 1e-6);
  EXPECT_LT(m.Duty(), -0.85);  // negative: the motor turns backwards
  EXPECT_FALSE(m.Saturated());
  // A hard ramp on top of full speed needs more than the supply gives.
  RunFor(m, 0.5, 3000, 500);
  // Saturation clamps the duty to 1.0 and the motor voltage to the 24 V supply.
  EXPECT_TRUE(m.Saturated());
  EXPECT_EQ(m.Duty(), 1.0);
  EXPECT_NEAR(m.MotorVoltageV(), 24.0, 1e-9);
}

TEST(MeasurementsTest, OpenLoopDutyIsTheSetDuty) {
  Measurements m;
  m.Step(0.001, 1000, 0, true, true, -0.5);
  EXPECT_EQ(m.Duty(), -0.5);
  m.Step(0.001, 1000, 0, true, true, -1.0);
  EXPECT_TRUE(m.Saturated());
}

TEST(MeasurementsTest, TemperaturesRiseGentlyWithCurrentAndSettle) {
  Measurements m;
  RunFor(m, 10, 3000, 200);  // 2.7 A
  EXPECT_GT(m.MotorTemperatureC(), 25.5);
  EXPECT_LT(m.MotorTemperatureC(), 40);
  RunFor(m, 1200, 3000, 200);
  // After 1200 s the temperatures have settled. The motor reaches 25 + 12 × 2.7² ≈ 112.5 °C and
  // the electronics 30 + 4 × 2.7 = 40.8 °C.
  EXPECT_NEAR(m.MotorTemperatureC(), 25 + 12 * 2.7 * 2.7, 0.5);
  EXPECT_NEAR(m.ElectronicsTemperatureC(), 30 + 4 * 2.7, 0.5);
}

}  // namespace
}  // namespace kv8::sim
