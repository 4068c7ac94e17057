/*
 * Turns each tick's axis speed and acceleration into the drive's readings. A low-pass-filtered
 * acceleration feeds the current estimate, current and speed give the duty cycle and saturation,
 * and the current drives two first-order temperature lags. Step must run every tick, because each
 * state advances by its dt.
 */
#include "sim/Measurements.h"

#include <algorithm>
#include <cmath>

namespace kv8::sim {
namespace {

constexpr double kHoldingCurrentA = 0.25;
constexpr double kFrictionAPerKrpm = 0.15;
constexpr double kAccelerationAPerRevS2 = 0.01;  // 50 rev/s² takes 0.5 A
constexpr double kBackEmfVPerRpm = 0.0068;       // 20.4 V at 3000 rpm
constexpr double kWindingOhm = 0.8;
constexpr double kAccelerationFilterS = 0.02;
constexpr double kMotorThermalS = 120;
constexpr double kMotorHeatingCPerA2 = 12;
constexpr double kElectronicsThermalS = 60;
constexpr double kElectronicsHeatingCPerA = 4;

double Sign(double x) {
  return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

}  // namespace

void Measurements::Step(double dtS, double speedRpm, double accelerationRevPerS2, bool torqueOn,
                        bool openLoop, double openLoopDuty) {
  // First-order filter: a tick of 20 ms or longer jumps straight to the input.
  filteredAcceleration_ +=
      (accelerationRevPerS2 - filteredAcceleration_) * std::min(1.0, dtS / kAccelerationFilterS);
  const double speed = std::abs(speedRpm);
  currentA_ = torqueOn ? kHoldingCurrentA + kFrictionAPerKrpm * speed / 1000 +
                             kAccelerationAPerRevS2 * std::abs(filteredAcceleration_)
                       : 0.0;
  if (openLoop) {
    duty_ = std::clamp(openLoopDuty, -1.0, 1.0);
    saturated_ = std::abs(duty_) >= 1.0;
  } else if (!torqueOn) {
    duty_ = 0;
    saturated_ = false;
  } else {
    const double volts = kBackEmfVPerRpm * speed + kWindingOhm * currentA_;
    // Near standstill the speed has no usable sign, so the duty points the way the axis
    // accelerates; with neither, the duty is zero.
    const double direction = speed > 0.5 ? Sign(speedRpm) : Sign(filteredAcceleration_);
    const double magnitude = volts / kSupplyV;
    saturated_ = magnitude >= 1.0;
    duty_ = direction * std::min(magnitude, 1.0);
  }
  // Steady 3000 rpm gives 0.70 A, 20.96 V and duty 0.873, and the motor settles at 30.88 °C.
  const double motorTarget = kAmbientC + kMotorHeatingCPerA2 * currentA_ * currentA_;
  const double electronicsTarget = kAmbientC + 5 + kElectronicsHeatingCPerA * currentA_;
  motorC_ += (motorTarget - motorC_) * std::min(1.0, dtS / kMotorThermalS);
  electronicsC_ += (electronicsTarget - electronicsC_) * std::min(1.0, dtS / kElectronicsThermalS);
}

// Only overwrites the two thermal states; the next Step continues from them.
void Measurements::SetTemperatures(double motorC, double electronicsC) {
  motorC_ = motorC;
  electronicsC_ = electronicsC;
}

}  // namespace kv8::sim
