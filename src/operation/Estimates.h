#pragma once

#include <cstdint>

// What the tool estimates from the drive's measures for the "Simulazioni" group, in single
// precision. Each estimate takes only what it needs, so the order of the tick is the caller's.
namespace kv8::operation {

inline constexpr float kTorqueConstantNmPerAmp = 0.06F;
// The drive's supply, which the tool takes as fixed.
inline constexpr float kSupplyVolts = 24.0F;
// Up to this speed (inclusive, either direction) the current estimates use the low-speed rule.
inline constexpr int kLowSpeedRpm = 10;
// At low speed a phase voltage up to this is taken as none.
inline constexpr float kLowSpeedMinimumVolts = 0.5F;

float MotorVolts(uint16_t motorVoltageMilliVolts);
float MotorCurrentAmps(uint16_t motorCurrentMilliAmps);
// mNm, truncated toward zero; the filter smooths it afterwards.
int32_t RawTorque(float motorCurrentAmps);
// Watts, never negative: the direction of turning does not change the figure.
float MechanicalPowerWatts(int32_t torqueMilliNewtonMetres, int16_t actualSpeedRpm);
// The duty register counts 0.1 % away from 1000 in either direction.
float DutyPercent(uint16_t pwmDuty);
float PhaseToPhaseVolts(float dutyPercent);
float SuppliedPowerWatts(int32_t supplyCurrentMilliAmps);

struct CurrentEstimates {
  float motorAmps = 0;
  float phaseAmps = 0;
};
// Divisions by a phase voltage of 0 (and, at low speed, of 0.5 V or less) give 0.
CurrentEstimates EstimateCurrents(float suppliedPowerWatts, float phaseToPhaseVolts,
                                  int16_t actualSpeedRpm);

}  // namespace kv8::operation
