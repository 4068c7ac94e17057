/*
 * Converts raw drive register values into physical figures: millivolts and milliamps to volts and
 * amps, current to torque by a fixed constant, torque and speed to mechanical power, and the duty
 * register to a percentage and then a phase voltage on the fixed supply. The supplied power and
 * the phase voltage then give motor and phase currents.
 */
#include "operation/Estimates.h"

#include <cmath>
#include <limits>

namespace kv8::operation {
namespace {

constexpr float kMilli = 0.001F;
constexpr float kMilliPerUnit = 1000.0F;
constexpr float kTwoPi = 6.28F;
constexpr float kSecondsPerMinute = 60.0F;
constexpr int kDutyZero = 1000;
constexpr float kPercentPerDutyUnit = 0.1F;
constexpr float kHighSpeedVoltageFactor = 1.5F;

}  // namespace

float MotorVolts(uint16_t motorVoltageMilliVolts) {
  return static_cast<float>(motorVoltageMilliVolts) * kMilli;
}

float MotorCurrentAmps(uint16_t motorCurrentMilliAmps) {
  return static_cast<float>(motorCurrentMilliAmps) * kMilli;
}

int32_t RawTorque(float motorCurrentAmps) {
  // 2 A gives trunc(0.06 × 2 × 1000) = 120 mNm.
  const float torque = std::trunc(kTorqueConstantNmPerAmp * motorCurrentAmps * kMilliPerUnit);
  // The current register is 16 bits, so the torque stays far inside the range; the guard is for
  // callers outside the tick.
  if (!(std::fabs(torque) < static_cast<float>(std::numeric_limits<int32_t>::max()))) return 0;
  return static_cast<int32_t>(torque);
}

float MechanicalPowerWatts(int32_t torqueMilliNewtonMetres, int16_t actualSpeedRpm) {
  float power = static_cast<float>(torqueMilliNewtonMetres) * kMilli *
                static_cast<float>(actualSpeedRpm) * kTwoPi * (1.0F / kSecondsPerMinute);
  // Torque 120 mNm at -100 rpm gives 0.12 × -100 × 6.28 / 60 = -1.256 W, turned into 1.256 W here.
  if (actualSpeedRpm < 0) power *= -1.0F;
  return power;
}

float DutyPercent(uint16_t pwmDuty) {
  // 950 and 1050 are both 50 units away, giving 5.0 %.
  const int away = pwmDuty >= kDutyZero ? pwmDuty - kDutyZero : kDutyZero - pwmDuty;
  return static_cast<float>(away) * kPercentPerDutyUnit;
}

float PhaseToPhaseVolts(float dutyPercent) {
  // 50 % of the 24 V supply gives 12 V.
  return dutyPercent * kSupplyVolts * 0.01F;
}

float SuppliedPowerWatts(int32_t supplyCurrentMilliAmps) {
  return static_cast<float>(supplyCurrentMilliAmps) * kSupplyVolts * kMilli;
}

CurrentEstimates EstimateCurrents(float suppliedPowerWatts, float phaseToPhaseVolts,
                                  int16_t actualSpeedRpm) {
  CurrentEstimates estimates;
  // Above 10 rpm either way: 48 W at 12 V gives 48 / (12 × 1.5) = 2.667 A motor and two thirds of
  // that, 1.778 A, per phase.
  if (actualSpeedRpm > kLowSpeedRpm || actualSpeedRpm < -kLowSpeedRpm) {
    if (phaseToPhaseVolts != 0.0F) {
      estimates.motorAmps = suppliedPowerWatts / (phaseToPhaseVolts * kHighSpeedVoltageFactor);
    }
    estimates.phaseAmps = estimates.motorAmps * 2.0F / 3.0F;
  } else {
    // At low speed the phase current equals the motor current.
    if (phaseToPhaseVolts > kLowSpeedMinimumVolts) {
      estimates.motorAmps = suppliedPowerWatts / phaseToPhaseVolts;
    }
    estimates.phaseAmps = estimates.motorAmps;
  }
  return estimates;
}

}  // namespace kv8::operation
