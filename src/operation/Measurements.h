#pragma once

#include "drive/StatusBlock.h"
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

// The measures of the operating panel and the tool's estimates ("Simulazioni"). The tick shows the
// held status block, read or no read; a read between ticks shows its own block.
class Measurements {
 public:
  Measurements(forms::Application& application, const language::Language& language,
               OperatingState& state, MotionState& motion)
      : controls_(MeasurementControls::Find(application)),
        language_(language),
        state_(state),
        motion_(motion) {}

  // The tick: the largest position error and the torque filter follow the held block.
  void ShowMeasurements();
  // A read between ticks: its block alone is shown. The largest error and the filtered torque
  // stay as the tick left them, so that the filter keeps its time constant.
  void ShowBetweenTicks(const drive::OperatingBlock& block);
  // Greys every value label while the values are stale, and draws them normally again.
  void ShowStale(bool stale);
  const MeasurementControls& Controls() const { return controls_; }

 private:
  void ShowDisplays(const drive::OperatingBlock& v);
  void ShowEstimates(const drive::OperatingBlock& v);

  MeasurementControls controls_;
  const language::Language& language_;
  OperatingState& state_;
  MotionState& motion_;
  // The filter's output at the last tick, mNm.
  int32_t filteredTorque_ = 0;
};

}  // namespace kv8::operation
