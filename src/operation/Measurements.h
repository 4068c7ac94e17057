#pragma once

#include "forms/Application.h"
#include "language/Language.h"
#include "operation/MotionState.h"
#include "operation/OperatingState.h"

namespace kv8::operation {

// The operating panel's measures and estimates, each the value label of its row.
struct MeasurementControls {
  forms::Control& actualPosition;
  forms::Control& actualSpeed;
  forms::Control& maxPositionError;
  forms::Control& positionError;
  forms::Control& pwmDuty;
  forms::Control& hallState;
  forms::Control& motorVoltage;
  forms::Control& motorCurrent;
  forms::Control& torque;
  forms::Control& mechanicalPower;
  forms::Control& dutyPercent;
  forms::Control& phaseVoltage;
  forms::Control& suppliedPower;
  forms::Control& motorCurrentEstimate;
  forms::Control& phaseCurrentEstimate;
  forms::Control& baudRateSwitch;
  forms::Control& nodeIdSwitch;
  forms::Control& electronicsTemperature;
  forms::Control& motorTemperature;

  static MeasurementControls Find(forms::Application& application);
};

// The measures of the operating panel and the tool's estimates ("Simulazioni"), from the held
// status block. Runs on every operating tick, read or no read.
class Measurements {
 public:
  Measurements(forms::Application& application, const language::Language& language,
               OperatingState& state, MotionState& motion)
      : controls_(MeasurementControls::Find(application)),
        language_(language),
        state_(state),
        motion_(motion) {}

  void ShowMeasurements();
  // Greys every value label while the values are stale, and draws them normally again.
  void ShowStale(bool stale);
  const MeasurementControls& Controls() const { return controls_; }

 private:
  void ShowDisplays();
  void ShowEstimates();

  MeasurementControls controls_;
  const language::Language& language_;
  OperatingState& state_;
  MotionState& motion_;
};

}  // namespace kv8::operation
