#pragma once

#include <cstdint>

namespace kv8::sim {

struct MotionSettings {
  double accelerationPulsesPerS2 = 50000;
  double decelerationPulsesPerS2 = 50000;
  double kpPerS = 80;     // position loop: set-point velocity per pulse of error
  double kiPerS2 = 1600;  // and per pulse-second of accumulated error
  double maxVelocityPulsesPerS = 75000;
  double openLoopFullSpeedPulsesPerS = 55000;  // the unloaded motor at 100 % duty
};

// The axis: a trapezoidal profile generator that moves a set point, and a PI position loop that
// makes the real axis follow it with some lag. Or, in open loop, a motor that runs up to the
// speed its duty cycle gives and coasts down when released. Positions are in pulses.
class MotionModel {
 public:
  enum class Mode : uint8_t { Holding, Positioning, Stopping, OpenLoop, Coasting };

  // Moves the set point to `target` at up to `speed` pulses/s; a move under way is redirected.
  void MoveTo(double target, double speedPulsesPerS);
  // Ramps the set point down to standstill and holds where it stops.
  void Stop();
  // Stops dead (also in open loop): the set point becomes where the axis is, nothing moves.
  void HaltHere();
  // Moves the whole frame (preset): the axis does not move, its coordinates do.
  void Shift(double deltaPulses);
  // Open loop at `duty` (-1 to 1) of the supply.
  void RunOpenLoop(double duty);
  // Ends the open loop: the motor coasts down, then the position loop takes over where it stands.
  void EndOpenLoop();
  // Without torque the position loop is off and the set point follows the axis.
  void SetTorqueHeld(bool held) { torqueHeld_ = held; }

  void Step(double dtSeconds, const MotionSettings& settings);

  Mode CurrentMode() const { return mode_; }
  bool ProfileActive() const { return mode_ == Mode::Positioning || mode_ == Mode::Stopping; }
  bool InOpenLoop() const { return mode_ == Mode::OpenLoop || mode_ == Mode::Coasting; }
  double SetPoint() const { return setPoint_; }
  double SetPointVelocity() const { return setPointVelocity_; }
  double Target() const { return target_; }
  double Position() const { return position_; }
  double Velocity() const { return velocity_; }
  double Acceleration() const { return acceleration_; }
  double FollowingError() const { return setPoint_ - position_; }
  double Duty() const { return duty_; }

 private:
  void StepProfile(double dt, const MotionSettings& settings);
  void StepLoop(double dt, const MotionSettings& settings);
  void StepOpenLoop(double dt, const MotionSettings& settings);

  Mode mode_ = Mode::Holding;
  double target_ = 0;
  double speed_ = 0;
  double setPoint_ = 0;
  double setPointVelocity_ = 0;
  double position_ = 0;
  double velocity_ = 0;
  double acceleration_ = 0;
  double integral_ = 0;
  double duty_ = 0;
  bool torqueHeld_ = true;
};

}  // namespace kv8::sim
