/*
 * Advances an axis one tick at a time through a mode state machine. In Holding, Positioning and
 * Stopping, the profile moves the set point first and then the PI loop moves the position toward
 * it. In OpenLoop and Coasting, a first-order motor lag moves the position, and the set point and
 * target follow it. Commands only change the mode and targets; Step does the motion and derives
 * the acceleration.
 */
#include "sim/MotionModel.h"

#include <algorithm>
#include <cmath>

namespace kv8::sim {
namespace {

// The open-loop motor reaches 63 % of a new speed in this time.
constexpr double kMotorTimeConstantS = 0.15;
// Below this speed a coasting motor counts as stopped.
constexpr double kStandstillPulsesPerS = 1.0;

double SignOf(double x) {
  return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

}  // namespace

void MotionModel::MoveTo(double target, double speedPulsesPerS) {
  // Ignored in open loop and while coasting; the set-point velocity is kept, so a running move
  // bends into the new target along the ramps.
  if (InOpenLoop()) return;
  target_ = target;
  speed_ = std::max(speedPulsesPerS, 1.0);
  mode_ = Mode::Positioning;
}

void MotionModel::Stop() {
  // Only a move turns into a stop; Holding and the open-loop modes stay as they are.
  if (mode_ == Mode::Positioning) mode_ = Mode::Stopping;
}

void MotionModel::HaltHere() {
  mode_ = Mode::Holding;
  setPoint_ = position_;
  target_ = position_;
  setPointVelocity_ = 0;
  integral_ = 0;
  velocity_ = 0;
  duty_ = 0;
}

void MotionModel::Shift(double deltaPulses) {
  // All three move together, so the following error and the distance left stay unchanged.
  setPoint_ += deltaPulses;
  position_ += deltaPulses;
  target_ += deltaPulses;
}

void MotionModel::RunOpenLoop(double duty) {
  duty_ = std::clamp(duty, -1.0, 1.0);
  // Only entering open loop resets the loop state; later calls just change the duty.
  if (mode_ != Mode::OpenLoop) {
    mode_ = Mode::OpenLoop;
    setPointVelocity_ = 0;
    integral_ = 0;
  }
}

void MotionModel::EndOpenLoop() {
  if (mode_ == Mode::OpenLoop) mode_ = Mode::Coasting;
  duty_ = 0;
}

void MotionModel::Step(double dtSeconds, const MotionSettings& settings) {
  const double previousVelocity = velocity_;
  if (InOpenLoop()) {
    StepOpenLoop(dtSeconds, settings);
  } else {
    StepProfile(dtSeconds, settings);
    StepLoop(dtSeconds, settings);
  }
  // Zero for a zero tick.
  acceleration_ = dtSeconds > 0 ? (velocity_ - previousVelocity) / dtSeconds : 0;
}

void MotionModel::StepProfile(double dt, const MotionSettings& settings) {
  if (!ProfileActive()) return;
  const double accel = std::max(settings.accelerationPulsesPerS2, 1.0);
  const double decel = std::max(settings.decelerationPulsesPerS2, 1.0);
  double desired = 0;
  const double distance = target_ - setPoint_;
  if (mode_ == Mode::Positioning) {
    // The fastest speed from which the ramp still stops on the target, counted in whole steps:
    // v²/2a + v·dt/2 is the distance a ramp in steps of a·dt needs to stop from v.
    const double half = decel * dt / 2;
    // Solved for v: with deceleration 50000 and dt 0.001, 1000 pulses to go gives sqrt(625 + 1e8)
    // - 25, about 9975 pulses/s.
    const double stoppable = std::sqrt(half * half + 2 * decel * std::abs(distance)) - half;
    desired = SignOf(distance) * std::min(speed_, stoppable);
  }
  // The acceleration rate applies only when the speed grows in the same direction or from
  // standstill; slowing down and reversing use the deceleration.
  const bool speedingUp = std::abs(desired) > std::abs(setPointVelocity_) &&
                          SignOf(desired) * SignOf(setPointVelocity_) >= 0;
  const double rate = (speedingUp ? accel : decel) * dt;
  setPointVelocity_ += std::clamp(desired - setPointVelocity_, -rate, rate);
  setPoint_ += setPointVelocity_ * dt;

  // Arrival tolerance: 200 pulses/s with deceleration 50000 and dt 0.001.
  const double slow = 4 * decel * dt;
  if (mode_ == Mode::Positioning) {
    const double left = target_ - setPoint_;
    const bool crossed = SignOf(left) != SignOf(distance) || std::abs(left) < 1e-6;
    if (crossed && std::abs(setPointVelocity_) <= slow + 1e-9) {
      // Snapping ends the move exactly on the target even when the last step overshot it.
      setPoint_ = target_;
      setPointVelocity_ = 0;
      mode_ = Mode::Holding;
    }
  } else if (std::abs(setPointVelocity_) < 1e-9) {
    // Stopping ends once the velocity reaches zero, holding where the set point came to rest.
    setPointVelocity_ = 0;
    target_ = setPoint_;
    mode_ = Mode::Holding;
  }
}

void MotionModel::StepLoop(double dt, const MotionSettings& settings) {
  // Without torque the set point, target and integral follow the axis, so torque coming back
  // produces no jump; a running move is dropped.
  if (!torqueHeld_) {
    setPoint_ = position_;
    setPointVelocity_ = 0;
    target_ = position_;
    integral_ = 0;
    velocity_ = 0;
    if (ProfileActive()) mode_ = Mode::Holding;
    return;
  }
  const double error = setPoint_ - position_;
  const double limit = settings.maxVelocityPulsesPerS;
  integral_ += error * dt;
  // Anti-windup: the integral alone never asks for more than the velocity limit.
  if (settings.kiPerS2 > 0) {
    // With the defaults the bound is 75000 / 1600 = 46.875 pulse-seconds.
    const double bound = limit / settings.kiPerS2;
    integral_ = std::clamp(integral_, -bound, bound);
  }
  velocity_ = std::clamp(settings.kpPerS * error + settings.kiPerS2 * integral_, -limit, limit);
  // The axis follows the commanded velocity exactly; the lag comes only from the PI loop.
  position_ += velocity_ * dt;
}

void MotionModel::StepOpenLoop(double dt, const MotionSettings& settings) {
  const double wanted = mode_ == Mode::OpenLoop ? duty_ * settings.openLoopFullSpeedPulsesPerS : 0;
  // First-order lag toward duty times full speed: duty 0.5 aims at 27500 pulses/s and closes
  // dt/0.15 of the gap per tick.
  velocity_ += (wanted - velocity_) * std::min(1.0, dt / kMotorTimeConstantS);
  position_ += velocity_ * dt;
  setPoint_ = position_;
  target_ = position_;
  // Below 1 pulse/s the coasting motor counts as stopped, and the position loop takes over with
  // zero error.
  if (mode_ == Mode::Coasting && std::abs(velocity_) < kStandstillPulsesPerS) {
    velocity_ = 0;
    integral_ = 0;
    mode_ = Mode::Holding;
  }
}

}  // namespace kv8::sim
