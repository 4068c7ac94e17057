#pragma once

#include "connection/Language.h"
#include "connection/PollCycle.h"
#include "drive/ParameterSet.h"
#include "drive/ParameterState.h"
#include "forms/Application.h"
#include "link/Link.h"
#include "operation/Measurements.h"
#include "operation/MotionState.h"
#include "operation/OperatingState.h"
#include "operation/PositionProgram.h"

namespace kv8::operation {

// The operating panel's work in the 200 ms tick: the status block read, the control-word write
// that carries every held command, the program's step, and the lamps and measures.
class OperatingMode {
 public:
  struct Parts {
    drive::ParameterSet& parameters;
    drive::ParameterState& parameterState;
    PositionProgram& program;
  };

  OperatingMode(forms::Application& application, link::Link& link,
                const connection::PollState& poll, const connection::Language& language,
                Parts parts, OperatingState& state, MotionState& motion)
      : application_(application),
        link_(link),
        poll_(poll),
        parts_(parts),
        state_(state),
        measurements_(application, language, state, motion) {}

  void Bind();

  // The test-mode handover has run before it (the poll cycle does it).
  void OperatingModeCycle();
  // Enter takes Edit2's text as the supply current.
  void Edit2KeyPress(char& key);

 private:
  void ShowSaturation();
  void BlinkLamps();
  void ReadStatusBlock();
  void ShowResetGlyph();

  forms::Application& application_;
  link::Link& link_;
  const connection::PollState& poll_;
  Parts parts_;
  OperatingState& state_;
  Measurements measurements_;
};

}  // namespace kv8::operation
