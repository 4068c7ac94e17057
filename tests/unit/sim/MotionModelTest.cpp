/*
 * Checks MotionModel stepped every 1 ms. MoveTo plans a profile that ramps up, cruises and ramps
 * down, and the set point follows it to land exactly on the target. Step advances both the profile
 * and a position loop that trails the set point by a following error. Stop ramps the speed down,
 * and Shift moves coordinates without moving the axis. Open loop runs at a share of full speed and
 * coasts to rest. Every motion ends in Holding mode.
 */
#include "sim/MotionModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv8::sim {
namespace {

constexpr double kDt = 0.001;

// Steps until Holding or until maxSteps have passed. A return value of maxSteps means the model
// never settled.
int RunUntilHolding(MotionModel& m, const MotionSettings& s, int maxSteps = 100000) {
  int steps = 0;
  while (m.CurrentMode() != MotionModel::Mode::Holding && steps < maxSteps) {
    m.Step(kDt, s);
    ++steps;
  }
  return steps;
}

TEST(MotionModelTest, ProfileLandsExactlyOnTargetsOfAnySize) {
  const MotionSettings s;
  // Fractional, large and negative distances. EXPECT_EQ demands exact arrival with no
  // floating-point drift.
  for (double distance : {0.4, 1.0, 3.0, 17.0, 100.0, 999.0, 12345.0, -7.0, -50000.0}) {
    MotionModel m;
    m.MoveTo(distance, 16667);
    const int steps = RunUntilHolding(m, s);
    EXPECT_LT(steps, 100000) << distance;
    EXPECT_EQ(m.SetPoint(), distance);
    EXPECT_EQ(m.SetPointVelocity(), 0);
  }
}

TEST(MotionModelTest, TrapezoidTakesTheTimeOfItsRamps) {
  // 10000 pulses at 16667 pulses/s with ramps of 50000 pulses/s²: 2 x 0.333 s of ramps and
  // 0.267 s of cruise, 0.93 s in all.
  const MotionSettings s;
  MotionModel m;
  m.MoveTo(10000, 16667);
  const int steps = RunUntilHolding(m, s);
  // 933 steps of 1 ms, with 10 steps of tolerance.
  EXPECT_NEAR(steps, 933, 10);
}

TEST(MotionModelTest, RedirectedMoveReversesThroughTheRamp) {
  const MotionSettings s;
  MotionModel m;
  m.MoveTo(10000, 16667);
  for (int i = 0; i < 300; ++i)
    m.Step(kDt, s);
  // After 300 ms of ramping at 50000 pulses/s², the axis runs at about 15000 pulses/s, short of
  // cruise. The new target forces it to decelerate first and then travel back.
  m.MoveTo(0, 16667);
  RunUntilHolding(m, s);
  EXPECT_EQ(m.SetPoint(), 0);
  EXPECT_GT(m.Target(), -1);
}

// The peak following error must lie between 20 and 300 pulses. After a further 500 ms, the
// position must be within 0.5 pulses of the target.
TEST(MotionModelTest, LoopFollowsWithLagAndSettles) {
  const MotionSettings s;
  MotionModel m;
  m.MoveTo(5000, 16667);
  double largest = 0;
  while (m.CurrentMode() != MotionModel::Mode::Holding) {
    m.Step(kDt, s);
    largest = std::max(largest, std::abs(m.FollowingError()));
  }
  EXPECT_GT(largest, 20);
  EXPECT_LT(largest, 300);
  for (int i = 0; i < 500; ++i)
    m.Step(kDt, s);
  EXPECT_NEAR(m.Position(), 5000, 0.5);
}

TEST(MotionModelTest, StopRampsDownAndHolds) {
  const MotionSettings s;
  MotionModel m;
  // A target of 1e9 keeps the move cruising at 5000 pulses/s once the 0.1 s ramp-up is done.
  m.MoveTo(1e9, 5000);
  for (int i = 0; i < 500; ++i)
    m.Step(kDt, s);
  m.Stop();
  const int steps = RunUntilHolding(m, s);
  EXPECT_NEAR(steps, 100, 2);  // 5000 pulses/s at 50000 pulses/s²
}

TEST(MotionModelTest, ShiftMovesCoordinatesNotTheAxis) {
  const MotionSettings s;
  MotionModel m;
  // The position reads 500 at once, and the velocity stays 0 throughout.
  m.Shift(500);
  for (int i = 0; i < 100; ++i)
    m.Step(kDt, s);
  EXPECT_EQ(m.Position(), 500);
  EXPECT_EQ(m.Velocity(), 0);
}

TEST(MotionModelTest, OpenLoopRunsUpAndCoastsDown) {
  const MotionSettings s;
  MotionModel m;
  m.RunOpenLoop(0.5);
  for (int i = 0; i < 2000; ++i)
    m.Step(kDt, s);
  // Two seconds at a duty of 0.5 should reach half the open-loop full speed, within 10 pulses/s.
  EXPECT_NEAR(m.Velocity(), 0.5 * s.openLoopFullSpeedPulsesPerS, 10);
  m.EndOpenLoop();
  // EndOpenLoop switches to Coasting straight away. Coasting then ends in Holding with no velocity
  // and no following error.
  EXPECT_EQ(m.CurrentMode(), MotionModel::Mode::Coasting);
  RunUntilHolding(m, s);
  EXPECT_EQ(m.Velocity(), 0);
  EXPECT_EQ(m.FollowingError(), 0);
}

}  // namespace
}  // namespace kv8::sim
