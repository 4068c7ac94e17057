#pragma once

#include <cstdint>

namespace kv8::operation {

// Shared by the motion commands, the status display and the position program.
struct MotionState {
  // The tool's copy of the drive's TargetPosition (holding 43-44), pulses.
  int32_t Target = 0;
  // A start click waits for the next operating tick, which pulses the start bit.
  bool StartRequest = false;
  // A program step is under way; stop and emergency end it.
  bool StepRunning = false;
  // The largest absolute position error since the last jog press, start or program step.
  int32_t MaxPositionError = 0;
};

}  // namespace kv8::operation
