/*
 * Runs the operating panel's position program on top of single drive moves. Each tick,
 * ProgramCycle first serves a pending start: it picks the step, writes the step's quota as the
 * target and pulses the start bit. It then counts the step's wait once the status word shows
 * arrival and the drive no longer running. Steps 1 to 4 index ProgramTable directly and the
 * control rows at step minus one. The panel handlers edit the table, the enable flags and the
 * program and continuous switches in ProgramState, and the file dialogs copy steps 1 to 4 to and
 * from a .prg file. StartRequest, StepRunning and Target live in the MotionState shared with the
 * rest of the operating panel.
 */
#include "operation/PositionProgram.h"

#include <algorithm>
#include <limits>
#include <string>

#include "drive/ControlPulse.h"
#include "drive/ParameterText.h"
#include "drive/RegisterMap.h"
#include "forms/Conversion.h"
#include "forms/HandlerBinding.h"
#include "forms/UiEvent.h"
#include "operation/TargetPosition.h"

namespace kv8::operation {
namespace {

namespace status = drive::status;
using forms::Color;
using forms::kClick;

// Step numbers run 1 to 4; ProgramTable's slot 0 has no row on the panel.
constexpr int32_t kFirstStep = 1;
constexpr int32_t kLastStep = static_cast<int32_t>(kProgramFileSteps);
// The operating tick comes every 200 ms, so five ticks make one second of a step's wait.
constexpr int64_t kTicksPerSecond = 5;

// Maps control names to handlers; the two dialogs are bound to their confirmation rather than to a
// click.
const forms::HandlerBinding<PositionProgram> kPositionProgramBindings[] = {
    {"CheckBox6", kClick, &PositionProgram::CheckBox6Click},
    {"CheckBox11", kClick, &PositionProgram::CheckBox11Click},
    {"Button2", kClick, &PositionProgram::Button2Click},
    {"SpeedButton7", kClick, &PositionProgram::SpeedButton7Click},
    {"SpeedButton9", kClick, &PositionProgram::SpeedButton9Click},
    // The file's work is done when the dialog is confirmed, before it closes.
    {"OpenDialog1", &PositionProgram::OpenDialog1CanClose},
    {"SaveDialog1", &PositionProgram::SaveDialog1CanClose},
};

// Wraps after the last step, so the search cycles: NextStep(4) is 1, NextStep(0) is 1, NextStep(2)
// is 3.
int32_t NextStep(int32_t step) {
  return step >= kLastStep ? kFirstStep : step + 1;
}

// A wait long enough to overflow the tick count is in effect endless; it saturates instead.
int32_t WaitTicks(int32_t waitSeconds) {
  // The product is taken in 64 bits and then clamped, e.g. 3 s gives 15 ticks, while 500000000 s
  // gives 2500000000, which is clamped to 2147483647.
  const int64_t ticks = int64_t{waitSeconds} * kTicksPerSecond;
  return static_cast<int32_t>(std::clamp<int64_t>(ticks, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Looks up every control by its form name once; the references are kept for the program's whole
// life.
ProgramControls ProgramControls::Find(forms::Application& application) {
  const auto row = [&application](const char* quota, const char* wait, const char* box,
                                  const char* arrow) {
    return ProgramStepControls{application.Get(quota), application.Get(wait), application.Get(box),
                               application.Get(arrow)};
  };
  return {
      // "Quota [imp]", "Attesa[s]", enable box and "->" of steps 1 to 4
      .steps = {row("Edit13", "Edit9", "CheckBox7", "Label79"),
                row("Edit26", "Edit10", "CheckBox8", "Label82"),
                row("Edit27", "Edit29", "CheckBox9", "Label83"),
                row("Edit28", "Edit30", "CheckBox10", "Label98")},
      .programBox = application.Get("GroupBox16"),
      .enableProgramBox = application.Get("CheckBox6"),  // "Abilita programma"
      .continuousBox = application.Get("CheckBox11"),    // "ciclo continuo"
      .resetButton = application.Get("Button2"),         // "Reset Prg."
      .currentStep = application.Get("Label86"),         // beside "passo attuale : "
      .waitCaption = application.Get("Label99"),         // "Wait :"
      .waitSeconds = application.Get("Label45"),
      .waitUnit = application.Get("Label100"),  // "s"
      .openDialog = application.Get("OpenDialog1"),
      .saveDialog = application.Get("SaveDialog1"),
      .targetEdit = application.Get("Edit4"),  // "Target[imp]"
      .fileMessage = application.Get("Label271"),
  };
}

PositionProgram::PositionProgram(forms::Application& application, link::Link& link,
                                 MotionState& motion, ProgramState& state,
                                 drive::ParameterState& parameterState,
                                 const language::Language& language)
    : controls_(ProgramControls::Find(application)),
      link_(link),
      motion_(motion),
      state_(state),
      parameterState_(parameterState),
      language_(language) {
  // Runs after controls_ is filled, because the per-row handlers reach the rows through controls_.
  Bind(application);
}

void PositionProgram::Bind(forms::Application& application) {
  forms::BindHandlers<PositionProgram>(application, *this, kPositionProgramBindings);
  // Each lambda captures its own step number by value, so every row's handlers act on that row
  // alone.
  for (int32_t step = kFirstStep; step <= kLastStep; ++step) {
    ProgramStepControls& row = Row(step);
    row.enableBox.handlers.onClick = [this, step] { StepBoxClick(step); };
    row.quotaEdit.handlers.onKeyPress = [this, step](char& key) { QuotaKeyPress(step, key); };
    row.waitEdit.handlers.onKeyPress = [this, step](char& key) { WaitKeyPress(step, key); };
    // The stored value is read when focus leaves, so the exit restores what the table holds at
    // that moment.
    row.quotaEdit.handlers.onExit = [this, step] {
      StepEditExit(Row(step).quotaEdit, Step(step).quota);
    };
    row.waitEdit.handlers.onExit = [this, step] {
      StepEditExit(Row(step).waitEdit, Step(step).wait);
    };
  }
}

void PositionProgram::ProgramCycle() {
  // Serving the start first matters: a fresh start sets StepRunning and clears the arrival bit, so
  // CountWait cannot count the new step's wait on the same tick.
  ServeStartRequest();
  CountWait();
}

void PositionProgram::ServeStartRequest() {
  // A request is served once and cleared, whether or not the program is enabled.
  if (!motion_.StartRequest) return;
  motion_.StartRequest = false;
  // With the program off, only the start pulse below is sent, moving the drive to whatever target
  // it already holds.
  if (state_.ProgramEnabled) {
    // A start while a step still runs issues the same step again.
    if (!motion_.StepRunning) SelectNextStep();
    // Highlighting is skipped when no step was found (CurrentStep 0).
    if (state_.CurrentStep != 0) ShowStepInWork();
    controls_.currentStep.SetCaption(std::to_string(state_.CurrentStep));
    const ProgramStep& step = Step(state_.CurrentStep);
    motion_.Target = step.quota;
    WriteTarget(link_.transactions, motion_);
    // The wait is loaded now but counted only after arrival, e.g. a 2 s wait gives 10 ticks.
    state_.WaitCountdown = WaitTicks(step.wait);
    controls_.targetEdit.SetText(std::to_string(motion_.Target));
    motion_.StepRunning = true;
    // The arrival must be seen anew: the bit still tells of the previous move until the next
    // status read.
    link_.transactions.ClearStatusBits(status::kTargetReached);
  }
  PulseStart();
}

// Exactly the step in work is yellow and shows its arrow; every other row gets the window colour
// and loses its arrow.
void PositionProgram::ShowStepInWork() {
  for (int32_t step = kFirstStep; step <= kLastStep; ++step) {
    ProgramStepControls& row = Row(step);
    const bool inWork = step == state_.CurrentStep;
    const Color color = inWork ? Color::Yellow : Color::Window;
    row.quotaEdit.SetColor(color);
    row.waitEdit.SetColor(color);
    row.arrow.SetVisible(inWork);
  }
}

// Leaves the step unchanged when it is found enabled, advances it when the last move arrived, and
// yields 0 when the program is off or no step is enabled.
void PositionProgram::SelectNextStep() {
  if (!state_.ProgramEnabled) {
    state_.CurrentStep = 0;
    return;
  }
  int32_t step = state_.CurrentStep;
  // A step stopped short of its target is chosen again.
  if ((link_.transactions.StatusWord() & status::kTargetReached) != 0) step = NextStep(step);
  // Slot 0 is never enabled, so the search starts over at step 1; five looks cover every step
  // from any start.
  bool found = false;
  // Example: CurrentStep 2 with the arrival bit set starts the search at 3; if 3 and 4 are
  // disabled and 1 is enabled, the looks go 3, 4, 1 and stop at step 1. From 0, five looks reach
  // steps 0 to 4.
  for (size_t look = 0; look < kProgramSlots && state_.AnyStepEnabled && !found; ++look) {
    if (Step(step).enabled != 0) {
      found = true;
      controls_.currentStep.SetCaption(std::to_string(step));
    } else {
      step = NextStep(step);
    }
  }
  state_.CurrentStep = state_.AnyStepEnabled && found ? static_cast<uint8_t>(step) : 0;
}

// Called every tick, but counts only for a step that is running, has arrived and still has the
// quota that was written.
void PositionProgram::CountWait() {
  if (!state_.ProgramEnabled || state_.CurrentStep == 0) return;
  const uint32_t statusWord = link_.transactions.StatusWord();
  // While the drive moves, the wait display stays hidden and nothing is counted.
  if ((statusWord & status::kRunning) != 0) {
    ShowWait(false);
    return;
  }
  // A quota edited while its step runs no longer matches the target: the step waits for the
  // next start.
  const ProgramStep& step = Step(state_.CurrentStep);
  if (step.quota != motion_.Target || (statusWord & status::kTargetReached) == 0 ||
      !motion_.StepRunning) {
    return;
  }
  ProgramStepControls& row = Row(state_.CurrentStep);
  // The display shows whole seconds left: 14 ticks show 2. A zero wait skips the count and ends
  // the step on its first arrived tick.
  if (state_.WaitCountdown > 0) {
    --state_.WaitCountdown;
    ShowWait(true);
    controls_.waitSeconds.SetCaption(std::to_string(state_.WaitCountdown / kTicksPerSecond));
  }
  // A lime quota marks arrival; a lime wait, further on, marks the end of the wait.
  row.quotaEdit.SetColor(Color::Lime);
  if (state_.WaitCountdown != 0) return;
  ShowWait(false);
  row.waitEdit.SetColor(Color::Lime);
  // With StepRunning false, later ticks stop at the check above, so the step is not counted again,
  // and the next start advances to another step.
  motion_.StepRunning = false;
  if (state_.ContinuousCycle) {
    // The next tick starts the next enabled step.
    motion_.StartRequest = true;
    motion_.MaxPositionError = 0;
  }
}

void PositionProgram::ShowWait(bool shown) {
  controls_.waitCaption.SetVisible(shown);
  controls_.waitSeconds.SetVisible(shown);
  controls_.waitUnit.SetVisible(shown);
}

void PositionProgram::PulseStart() {
  drive::PulseControlBit(link_.transactions, drive::control::kStartPulse);
}

// Rescans all four steps; with none enabled the step in work drops to 0, so the next search begins
// again from step 1.
void PositionProgram::UpdateAnyStepEnabled() {
  state_.AnyStepEnabled = false;
  for (int32_t step = kFirstStep; step <= kLastStep; ++step) {
    if (Step(step).enabled != 0) state_.AnyStepEnabled = true;
  }
  if (!state_.AnyStepEnabled) state_.CurrentStep = 0;
}

// Ticking shows the program group and enables the step boxes; unticking also drops a pending start
// and clears the continuous cycle in both the box and the state.
void PositionProgram::CheckBox6Click() {
  const bool ticked = controls_.enableProgramBox.Checked();
  for (ProgramStepControls& row : controls_.steps)
    row.enableBox.SetEnabled(ticked);
  controls_.programBox.SetVisible(ticked);
  controls_.continuousBox.SetVisible(ticked);
  controls_.continuousBox.SetEnabled(ticked);
  controls_.resetButton.SetEnabled(ticked);
  if (ticked) {
    UpdateAnyStepEnabled();
  } else {
    controls_.continuousBox.SetChecked(false);
    motion_.StartRequest = false;
    state_.ContinuousCycle = false;
  }
  // ProgramEnabled is set last, after UpdateAnyStepEnabled has run on a tick.
  state_.ProgramEnabled = ticked;
}

void PositionProgram::CheckBox11Click() {
  state_.ContinuousCycle = controls_.continuousBox.Checked();
}

void PositionProgram::StepBoxClick(int32_t step) {
  // Skipped while a file loads, so that a click raised by the load's SetChecked cannot turn a
  // file's enabled value such as 7 into 1.
  if (state_.LoadingProgram) return;
  ProgramStepControls& row = Row(step);
  const bool ticked = row.enableBox.Checked();
  Step(step).enabled = ticked ? 1 : 0;
  row.quotaEdit.SetEnabled(ticked);
  row.waitEdit.SetEnabled(ticked);
  // Disabling a step hides its arrow; its colours stay until ShowStepInWork runs again.
  if (!ticked) row.arrow.SetVisible(false);
  UpdateAnyStepEnabled();
}

void PositionProgram::QuotaKeyPress(int32_t step, char& key) {
  if (key != forms::kEnterKey) return;
  // Marks the text as confirmed, so the exit that follows keeps it rather than restoring the
  // stored value.
  parameterState_.EditConfirmed = true;
  forms::Control& edit = Row(step).quotaEdit;
  if (drive::CheckNumericText(edit.Text()) != drive::kNumericTextAccepted) {
    // Text that fails the numeric check gives way to the stored quota, which stays unchanged.
    edit.SetText(std::to_string(Step(step).quota));
    return;
  }
  // An empty or out-of-range text raises the conversion error and keeps the stored quota.
  Step(step).quota = forms::StrToInt(edit.Text());
}

void PositionProgram::WaitKeyPress(int32_t step, char& key) {
  if (key != forms::kEnterKey) return;
  // Enter confirms the wait like the quota, but the text goes to StrToInt without the numeric
  // check.
  parameterState_.EditConfirmed = true;
  Step(step).wait = forms::StrToInt(Row(step).waitEdit.Text());
}

void PositionProgram::StepEditExit(forms::Control& edit, int32_t storedValue) {
  // The flag is shared through ParameterState and cleared on every exit, so each edit must be
  // confirmed by its own Enter.
  if (!parameterState_.EditConfirmed) edit.SetText(std::to_string(storedValue));
  parameterState_.EditConfirmed = false;
}

// Zero step and no step running make the next start search from step 1 for the first enabled step,
// whatever the arrival bit says.
void PositionProgram::Button2Click() {
  UpdateAnyStepEnabled();
  state_.CurrentStep = 0;
  motion_.StepRunning = false;
}

void PositionProgram::SpeedButton7Click() {
  // The file dialogs open only while the program is enabled.
  if (controls_.enableProgramBox.Checked()) controls_.openDialog.Execute();
}

void PositionProgram::SpeedButton9Click() {
  if (controls_.enableProgramBox.Checked()) controls_.saveDialog.Execute();
}

void PositionProgram::SaveDialog1CanClose(bool& /*canClose*/) {
  ProgramFileSteps steps;
  // Table slots 1 to 4 become the file's four records; slot 0 is left out.
  std::copy(state_.ProgramTable.begin() + kFirstStep, state_.ProgramTable.end(), steps.begin());
  const bool saved = SaveProgramFile(controls_.saveDialog.FileName(), steps);
  // An empty caption clears an earlier failure message; canClose is left as it is, so the dialog
  // closes either way.
  controls_.fileMessage.SetCaption(saved ? "" : language_.messages.MsgProgramNotSaved);
}

void PositionProgram::OpenDialog1CanClose(bool& /*canClose*/) {
  // A refused file changes nothing but the message line.
  const std::optional<ProgramFileSteps> loaded = LoadProgramFile(controls_.openDialog.FileName());
  controls_.fileMessage.SetCaption(loaded ? "" : language_.messages.MsgProgramNotLoaded);
  if (!loaded) return;
  // The file's four steps overwrite table slots 1 to 4; slot 0 is kept.
  std::copy(loaded->begin(), loaded->end(), state_.ProgramTable.begin() + kFirstStep);
  for (int32_t step = kFirstStep; step <= kLastStep; ++step) {
    Row(step).quotaEdit.SetText(std::to_string(Step(step).quota));
    Row(step).waitEdit.SetText(std::to_string(Step(step).wait));
  }
  // The arrows, colours and the step in work stay as they were.
  state_.LoadingProgram = true;
  for (int32_t step = kFirstStep; step <= kLastStep; ++step) {
    ProgramStepControls& row = Row(step);
    const bool enabled = Step(step).enabled != 0;
    row.enableBox.SetChecked(enabled);
    row.quotaEdit.SetEnabled(enabled);
    row.waitEdit.SetEnabled(enabled);
  }
  UpdateAnyStepEnabled();
  state_.LoadingProgram = false;
}

}  // namespace kv8::operation
