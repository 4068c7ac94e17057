#pragma once

#include "forms/Application.h"
#include "link/Link.h"
#include "operation/MotionState.h"

namespace kv8::operation {

// The position program's part of the operating tick. It serves the start request that the
// start button leaves: a program step, when one is enabled, sets and writes its target first;
// every start ends with the start pulse.
class PositionProgram {
 public:
  PositionProgram(forms::Application& application, link::Link& link, MotionState& motion)
      : application_(application), link_(link), motion_(motion) {}

  // Runs on every operating tick after the tick's control-word write, whether the block read
  // took place or not.
  void ProgramCycle();

 private:
  void ServeStartRequest();
  void PulseStart();

  forms::Application& application_;
  link::Link& link_;
  MotionState& motion_;
};

}  // namespace kv8::operation
