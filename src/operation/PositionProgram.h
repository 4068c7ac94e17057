#pragma once

#include <array>
#include <cstdint>

#include "drive/ParameterState.h"
#include "forms/Application.h"
#include "language/Language.h"
#include "link/Link.h"
#include "operation/MotionState.h"
#include "operation/ProgramState.h"

namespace kv8::operation {

// The controls of one program step's row.
struct ProgramStepControls {
  forms::Control& quotaEdit;
  forms::Control& waitEdit;
  forms::Control& enableBox;
  forms::Control& arrow;  // "->" before the step in work
};

// The controls the position program changes or reads.
struct ProgramControls {
  std::array<ProgramStepControls, kProgramFileSteps> steps;  // steps 1 to 4
  forms::Control& programBox;
  forms::Control& enableProgramBox;
  forms::Control& continuousBox;
  forms::Control& resetButton;
  forms::Control& currentStep;
  forms::Control& waitCaption;
  forms::Control& waitSeconds;
  forms::Control& waitUnit;
  forms::Control& openDialog;
  forms::Control& saveDialog;
  forms::Control& targetEdit;
  forms::Control& fileMessage;  // why the last program file was refused or not written

  static ProgramControls Find(forms::Application& application);
};

// The position program: up to four steps of target and wait, run one per start or in a
// continuous cycle, and kept in .prg files. The drive only ever sees single moves: the tool
// writes each step's target, pulses the start bit and watches the status word for the arrival.
// Binds its own handlers when built.
class PositionProgram {
 public:
  PositionProgram(forms::Application& application, link::Link& link, MotionState& motion,
                  ProgramState& state, drive::ParameterState& parameterState,
                  const language::Language& language);

  // Runs on every operating tick after the tick's control-word write, whether the block read
  // took place or not: serves a start request, then counts the wait of an arrived step.
  void ProgramCycle();
  void SelectNextStep();
  void UpdateAnyStepEnabled();

  void CheckBox6Click();     // "Abilita programma"
  void CheckBox11Click();    // "ciclo continuo"
  void Button2Click();       // "Reset Prg."
  void SpeedButton7Click();  // "Load progr."
  void SpeedButton9Click();  // "Save progr."
  void OpenDialog1CanClose(bool& canClose);
  void SaveDialog1CanClose(bool& canClose);

 private:
  // Step numbers here are 1 to 4.
  void StepBoxClick(int32_t step);
  void QuotaKeyPress(int32_t step, char& key);
  void WaitKeyPress(int32_t step, char& key);
  // Text typed but not confirmed gives way to the step's stored value.
  void StepEditExit(forms::Control& edit, int32_t storedValue);

  void Bind(forms::Application& application);
  void ServeStartRequest();
  void CountWait();
  void ShowStepInWork();
  void ShowWait(bool shown);
  void PulseStart();

  ProgramStep& Step(int32_t step) { return state_.ProgramTable[static_cast<size_t>(step)]; }
  ProgramStepControls& Row(int32_t step) { return controls_.steps[static_cast<size_t>(step - 1)]; }

  ProgramControls controls_;
  link::Link& link_;
  MotionState& motion_;
  ProgramState& state_;
  drive::ParameterState& parameterState_;
  const language::Language& language_;
};

}  // namespace kv8::operation
