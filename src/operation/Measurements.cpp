/*
 * Fills the operating panel's value labels from a decoded operating block: first the drive's raw
 * values, then the figures the tool derives from them, such as current, torque, power, duty and
 * voltages. The tick path updates the shared largest position error and steps the torque filter
 * before drawing. The between-ticks path draws the block it is given and leaves the filter output
 * and the largest error as the last tick set them. Both paths draw through ShowDisplays and
 * ShowEstimates. ShowStale greys or restores all nineteen labels together.
 */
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
  // The value is widened to 64 bits first. For -2147483648 the absolute value 2147483648 fits in
  // int64 but not in int32, so it is then clamped to 2147483647.
  const int64_t magnitude = std::llabs(int64_t{value});
  constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(magnitude > kHighest ? kHighest : magnitude);
}

}  // namespace

// Each label is looked up by name once, and the references are kept for the object's lifetime.
MeasurementControls MeasurementControls::Find(forms::Application& application) {
  return {
      .actualPosition = application.Get("Label203"),          // "Pos"
      .actualSpeed = application.Get("Label187"),             // "[rpm]"
      .maxPositionError = application.Get("Label190"),        // "[imp]", the largest error
      .positionError = application.Get("Label189"),           // "[imp]"
      .pwmDuty = application.Get("Label205"),                 // "00"
      .hallState = application.Get("Label90"),                // hall sensors (reserved data)
      .motorVoltage = application.Get("Label56"),             // "[V]"
      .motorCurrent = application.Get("Label62"),             // "[A]"
      .torque = application.Get("Label73"),                   // "[mNm]"
      .mechanicalPower = application.Get("Label105"),         // "[W]"
      .dutyPercent = application.Get("Label202"),             // "%"
      .phaseVoltage = application.Get("Label92"),             // "[V]"
      .suppliedPower = application.Get("Label70"),            // "[W]"
      .motorCurrentEstimate = application.Get("Label119"),    // "[A]"
      .phaseCurrentEstimate = application.Get("Label127"),    // "[A]"
      .baudRateSwitch = application.Get("Label80"),           // baud-rate DIP switch
      .nodeIdSwitch = application.Get("Label81"),             // node-id DIP switch
      .electronicsTemperature = application.Get("Label164"),  // "[°C]"
      .motorTemperature = application.Get("Label60"),         // "[°C]"
  };
}

void Measurements::ShowStale(bool stale) {
  MeasurementControls& c = controls_;
  // This list must name every field of MeasurementControls. A label left out keeps its normal look
  // while the values are stale.
  for (forms::Control* label :
       {&c.actualPosition, &c.actualSpeed, &c.maxPositionError, &c.positionError, &c.pwmDuty,
        &c.hallState, &c.motorVoltage, &c.motorCurrent, &c.torque, &c.mechanicalPower,
        &c.dutyPercent, &c.phaseVoltage, &c.suppliedPower, &c.motorCurrentEstimate,
        &c.phaseCurrentEstimate, &c.baudRateSwitch, &c.nodeIdSwitch, &c.electronicsTemperature,
        &c.motorTemperature}) {
    label->SetEnabled(!stale);
  }
}

void Measurements::ShowMeasurements() {
  const drive::OperatingBlock& v = state_.block;
  const int32_t errorMagnitude = Magnitude(v.PositionError);
  // The largest error only grows here; jog presses and start clicks reset it to 0 in the shared
  // MotionState. For example, a held 120 and an error of -150 give a magnitude of 150, which
  // replaces it.
  if (errorMagnitude > motion_.MaxPositionError) motion_.MaxPositionError = errorMagnitude;
  // The filter steps on every tick, also when no new reading came.
  filteredTorque_ = state_.torqueFilter.Step(RawTorque(MotorCurrentAmps(v.MotorCurrent)));
  // The labels are drawn after the update, so the largest-error label already includes this tick's
  // error.
  ShowDisplays(v);
  ShowEstimates(v);
}

void Measurements::ShowBetweenTicks(const drive::OperatingBlock& block) {
  // The drawing is the same as on the tick, but the filter takes no step, so extra reads do not
  // shorten its time constant.
  ShowDisplays(block);
  ShowEstimates(block);
}

void Measurements::ShowDisplays(const drive::OperatingBlock& v) {
  controls_.actualPosition.SetCaption(std::to_string(v.ActualPosition));
  controls_.actualSpeed.SetCaption(std::to_string(v.ActualSpeed) + " rpm");
  controls_.maxPositionError.SetCaption(std::to_string(motion_.MaxPositionError));
  // Only the Italian UI language gets "imp"; every other language shows "pulses".
  const char* errorUnit = language_.UiLanguage == language::kItalian ? " imp" : " pulses";
  controls_.positionError.SetCaption(std::to_string(v.PositionError) + errorUnit);
  controls_.pwmDuty.SetCaption(std::to_string(v.PwmDuty));
  controls_.hallState.SetCaption(std::to_string(v.HallState));
  controls_.motorVoltage.SetCaption(FixedOneDecimal(MotorVolts(v.MotorVoltage), "V"));
}

void Measurements::ShowEstimates(const drive::OperatingBlock& v) {
  // Current comes from this block, while the torque below comes from the last tick's filter
  // output. A between-ticks block can therefore show a current that does not match the torque
  // beside it.
  controls_.motorCurrent.SetCaption(FixedOneDecimal(MotorCurrentAmps(v.MotorCurrent), "A"));

  const int32_t torque = filteredTorque_;
  controls_.torque.SetCaption(TorqueText(torque));
  controls_.mechanicalPower.SetCaption(
      FixedOneDecimal(MechanicalPowerWatts(torque, v.ActualSpeed), "W"));

  const float duty = DutyPercent(v.PwmDuty);
  controls_.dutyPercent.SetCaption(DutyPercentText(duty));
  const float phaseVolts = PhaseToPhaseVolts(duty);
  controls_.phaseVoltage.SetCaption(FixedOneDecimal(phaseVolts, "V"));
  // The supplied power is computed from the supply current entered with Enter in Edit2, not from
  // the drive block.
  const float suppliedPower = SuppliedPowerWatts(state_.SupplyCurrent);
  controls_.suppliedPower.SetCaption(FixedOneDecimal(suppliedPower, "W"));
  // The estimates combine the supplied power and the phase voltage computed above with this
  // block's speed, so those two must be computed first.
  const CurrentEstimates currents = EstimateCurrents(suppliedPower, phaseVolts, v.ActualSpeed);
  controls_.motorCurrentEstimate.SetCaption(FixedOneDecimal(currents.motorAmps, "A"));
  controls_.phaseCurrentEstimate.SetCaption(FixedOneDecimal(currents.phaseAmps, "A"));

  // The switch readings and the temperatures are only formatted; nothing is derived from them.
  controls_.baudRateSwitch.SetCaption(SwitchText(v.BaudRateSwitch));
  controls_.nodeIdSwitch.SetCaption(SwitchText(v.NodeIdSwitch));
  controls_.electronicsTemperature.SetCaption(TemperatureText(v.ElectronicsTemperature));
  controls_.motorTemperature.SetCaption(TemperatureText(v.MotorTemperature));
}

}  // namespace kv8::operation
