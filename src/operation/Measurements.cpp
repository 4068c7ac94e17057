#include "operation/Measurements.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "operation/DisplayFormats.h"
#include "operation/Estimates.h"

namespace kv8::operation {
namespace {

// |error| without the overflow of the most negative value, held at the largest int32.
int32_t Magnitude(int32_t value) {
  const int64_t magnitude = std::llabs(int64_t{value});
  constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(magnitude > kHighest ? kHighest : magnitude);
}

}  // namespace

void Measurements::Show(std::string_view label, std::string text) {
  application_.Get(label).SetCaption(std::move(text));
}

void Measurements::ShowMeasurements() {
  ShowDisplays();
  ShowEstimates();
}

void Measurements::ShowDisplays() {
  const OperatingBlock& v = state_.block;
  Show("Label203", std::to_string(v.ActualPosition));
  Show("Label187", std::to_string(v.ActualSpeed) + " rpm");
  const int32_t errorMagnitude = Magnitude(v.PositionError);
  if (errorMagnitude > motion_.MaxPositionError) motion_.MaxPositionError = errorMagnitude;
  Show("Label190", std::to_string(motion_.MaxPositionError));
  const char* errorUnit = language_.UiLanguage == connection::kItalian ? " imp" : " pulses";
  Show("Label189", std::to_string(v.PositionError) + errorUnit);
  Show("Label205", std::to_string(v.PwmDuty));
  Show("Label90", std::to_string(v.HallState));
  Show("Label56", FixedOneDecimal(MotorVolts(v.MotorVoltage), "V"));
}

void Measurements::ShowEstimates() {
  const OperatingBlock& v = state_.block;
  const float current = MotorCurrentAmps(v.MotorCurrent);
  Show("Label62", FixedOneDecimal(current, "A"));

  // The filter steps on every tick, also when no new reading came.
  const int32_t torque = state_.torqueFilter.Step(RawTorque(current));
  Show("Label73", TorqueText(torque));
  Show("Label105", FixedOneDecimal(MechanicalPowerWatts(torque, v.ActualSpeed), "W"));

  const float duty = DutyPercent(v.PwmDuty);
  Show("Label202", DutyPercentText(duty));
  const float phaseVolts = PhaseToPhaseVolts(duty);
  Show("Label92", FixedOneDecimal(phaseVolts, "V"));
  const float suppliedPower = SuppliedPowerWatts(state_.SupplyCurrent);
  Show("Label70", FixedOneDecimal(suppliedPower, "W"));
  const CurrentEstimates currents = EstimateCurrents(suppliedPower, phaseVolts, v.ActualSpeed);
  Show("Label119", FixedOneDecimal(currents.motorAmps, "A"));
  Show("Label127", FixedOneDecimal(currents.phaseAmps, "A"));

  Show("Label80", SwitchText(v.BaudRateSwitch));
  Show("Label81", SwitchText(v.NodeIdSwitch));
  Show("Label164", TemperatureText(v.ElectronicsTemperature));
  Show("Label60", TemperatureText(v.MotorTemperature));
}

}  // namespace kv8::operation
