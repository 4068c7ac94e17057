#pragma once

#include <functional>
#include <optional>

#include "connection/PollCycle.h"
#include "drive/ParameterState.h"
#include "drive/StatusBlock.h"
#include "forms/Application.h"
#include "language/Language.h"
#include "link/Link.h"
#include "operation/Measurements.h"
#include "operation/MotionState.h"
#include "operation/OperatingState.h"
#include "operation/PositionProgram.h"
#include "parameters/ParameterPanel.h"
#include "platform/Clock.h"

namespace kv8::operation {

// The operating panel's controls the tick and Edit2 use, beside the measures.
struct OperatingControls {
  forms::Control& panel;
  forms::Control& dutyCaption;
  forms::Control& alarmLamp;
  forms::Control& enabledLamp;
  forms::Control& alarmResetButton;
  forms::Control& supplyCurrentEdit;

  static OperatingControls Find(forms::Application& application);
};

// The operating panel's work in the 200 ms tick: the status block read, the control-word write
// that carries every held command, the program's step, and the lamps and measures.
class OperatingMode {
 public:
  struct Parts {
    parameters::ParameterPanel& parameters;
    drive::ParameterState& parameterState;
    PositionProgram& program;
  };

  // Binds its own handlers when built.
  OperatingMode(forms::Application& application, link::Link& link, platform::Clock& clock,
                const connection::PollState& poll, const language::Language& language, Parts parts,
                OperatingState& state, MotionState& motion);

  // The test-mode handover has run before it (the poll cycle does it).
  void OperatingModeCycle();
  // Enter takes Edit2's text as the supply current.
  void Edit2KeyPress(char& key);
  // The port is lost: values greyed and lamps blank until the next good read.
  void LinkDown();
  // Fast link, between ticks: one status-block read that refreshes the display alone (measures,
  // lamps, trend), when the panel is shown, the link is up and idle, and the read ends before the
  // tick due at `nextTick`. The logic keeps the tick's status. Returns when to be asked again:
  // its own end after a read; otherwise when the 20 ms between status reads are over, or the tick.
  platform::Duration ReadBetweenTicks(platform::Duration nextTick);
  // Fast link: a press or release changed the control-word image, and one write carries it to
  // the drive now, when the panel is shown and the line is free for it. During the tick it waits
  // for the tick's own write, which follows at once.
  void ControlWordChanged();

  // Bound by the tool, called on the fast link between the tick's status read and its
  // control-word write: runs the presses and releases that came while the read was on the line,
  // so that this write carries them.
  std::function<void()> TakeWaitingCommands;

  // Bound by the trend: every status-block read, its block only when it succeeded.
  std::function<void(const std::optional<drive::StatusBlock>&)> StatusBlockRead;

 private:
  void ShowSaturation();
  void BlinkLamps();
  void ReadStatusBlock();
  // Whether the line is free between ticks, with no duty of the tick's waiting.
  bool LineFreeBetweenTicks() const;
  void ShowResetGlyph();
  void ShowLamps();

  forms::Application& application_;
  OperatingControls controls_;
  link::Link& link_;
  platform::Clock& clock_;
  const connection::PollState& poll_;
  Parts parts_;
  OperatingState& state_;
  Measurements measurements_;
  // When the last status-block read began, the tick's or one between ticks.
  std::optional<platform::Duration> lastStatusReadStart_;
  // Within the tick, from its status read until its control-word write.
  bool tickWriteDue_ = false;
};

}  // namespace kv8::operation
