#pragma once

namespace kv8::sim {

// What the drive measures on its motor, from a plain electrical and thermal model of a 24 V
// servo motor: current from holding torque, friction and acceleration; voltage from back-EMF and
// winding resistance; duty cycle from the voltage against the supply; temperatures that rise
// slowly with the current and settle.
class Measurements {
 public:
  static constexpr double kSupplyV = 24.0;
  static constexpr double kAmbientC = 25.0;

  // `torqueOn`: the power stage drives the motor. `openLoopDuty`: the duty set in open loop
  // (-1 to 1), or a value outside that range in closed loop.
  void Step(double dtS, double speedRpm, double accelerationRevPerS2, bool torqueOn, bool openLoop,
            double openLoopDuty);
  void SetTemperatures(double motorC, double electronicsC);

  double CurrentA() const { return currentA_; }
  double Duty() const { return duty_; }  // -1 to 1, sign of the drive direction
  bool Saturated() const { return saturated_; }
  double MotorVoltageV() const { return kSupplyV * (duty_ < 0 ? -duty_ : duty_); }
  double MotorTemperatureC() const { return motorC_; }
  double ElectronicsTemperatureC() const { return electronicsC_; }

 private:
  double filteredAcceleration_ = 0;
  double currentA_ = 0;
  double duty_ = 0;
  bool saturated_ = false;
  double motorC_ = kAmbientC;
  double electronicsC_ = kAmbientC + 5;
};

}  // namespace kv8::sim
