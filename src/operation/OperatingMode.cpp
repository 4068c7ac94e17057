#include "operation/OperatingMode.h"

#include <string>

#include "drive/DriveReads.h"
#include "drive/RegisterMap.h"
#include "forms/Conversion.h"
#include "forms/HandlerBinding.h"
#include "forms/UiEvent.h"
#include "operation/ExtraReadTiming.h"
#include "operation/PictureNames.h"
#include "operation/StatusDisplay.h"

namespace kv8::operation {
namespace {

namespace status = drive::status;

bool IsSet(uint32_t word, uint16_t mask) {
  return (word & mask) != 0;
}

const forms::HandlerBinding<OperatingMode> kOperatingModeBindings[] = {
    {"Edit2", &OperatingMode::Edit2KeyPress},
};

}  // namespace

OperatingControls OperatingControls::Find(forms::Application& application) {
  return {
      .panel = application.Get("ModalitaOperativa"),
      .dutyCaption = application.Get("Label102"),           // "Duty Cycle"
      .alarmLamp = application.Get("Shape5"),               // "Allarme"
      .enabledLamp = application.Get("Shape9"),             // "Drive abilitato"
      .alarmResetButton = application.Get("SpeedButton6"),  // "reset allarmi OFF"
      .supplyCurrentEdit = application.Get("Edit2"),        // "I erogata alimentatore[mA]"
  };
}

OperatingMode::OperatingMode(forms::Application& application, link::Link& link,
                             platform::Clock& clock, const connection::PollState& poll,
                             const language::Language& language, Parts parts, OperatingState& state,
                             MotionState& motion)
    : application_(application),
      controls_(OperatingControls::Find(application)),
      link_(link),
      clock_(clock),
      poll_(poll),
      parts_(parts),
      state_(state),
      measurements_(application, language, state, motion) {
  forms::BindHandlers<OperatingMode>(application, *this, kOperatingModeBindings);
}

void OperatingMode::OperatingModeCycle() {
  // The saturation colour and the blinking follow the status word of the previous tick.
  ShowSaturation();
  BlinkLamps();
  parts_.parameters.ShowSoftLimits();

  link::RegisterTransactions& transactions = link_.transactions;
  if (transactions.LinkBusy() == 0 && !poll_.FirmwareTransferActive) {
    ReadStatusBlock();
    if (link_.pace.Fast() && TakeWaitingCommands) {
      tickWriteDue_ = true;
      TakeWaitingCommands();
      tickWriteDue_ = false;
    }
    // Made whether or not the read succeeded; its failure is not reported.
    transactions.WriteControlWord();
  }
  parts_.program.ProgramCycle();

  ShowLamps();
  measurements_.ShowMeasurements();
  ShowResetGlyph();
}

void OperatingMode::ShowLamps() {
  if (state_.stale) {
    ShowStaleLamps(application_);
  } else {
    ShowStatusLamps(application_, link_.transactions.StatusWord(), state_.block.AlarmWord);
  }
  measurements_.ShowStale(state_.stale);
}

void OperatingMode::LinkDown() {
  state_.stale = true;
  ShowLamps();
}

void OperatingMode::ShowSaturation() {
  const forms::Color color = IsSet(link_.transactions.StatusWord(), status::kPwmSaturation)
                                 ? forms::Color::Red
                                 : forms::Color::BtnFace;
  controls_.dutyCaption.SetColor(color);
  measurements_.Controls().pwmDuty.SetColor(color);
}

void OperatingMode::BlinkLamps() {
  // Visibility only: the lamps' colours come with the lamp tables later in the tick.
  const uint32_t statusWord = link_.transactions.StatusWord();
  forms::Control& alarmLamp = controls_.alarmLamp;
  forms::Control& enabledLamp = controls_.enabledLamp;
  if (!IsSet(statusWord, status::kAlarm)) {
    alarmLamp.SetVisible(true);
    if (IsSet(statusWord, status::kDriveEnabled)) {
      state_.blinkPhase = !state_.blinkPhase;
      enabledLamp.SetVisible(state_.blinkPhase);
    } else {
      enabledLamp.SetVisible(true);
    }
  } else {
    enabledLamp.SetVisible(true);
    state_.blinkPhase = !state_.blinkPhase;
    alarmLamp.SetVisible(state_.blinkPhase);
  }
}

void OperatingMode::ReadStatusBlock() {
  // Only a good reply to this very read is decoded: after a failure the held values stay, shown
  // as stale.
  lastStatusReadStart_ = clock_.Now();
  const drive::Fetched<drive::StatusBlock> read = drive::ReadStatusBlock(link_.transactions);
  if (StatusBlockRead) StatusBlockRead(read.value);
  state_.stale = !read.value;
  if (state_.stale) return;
  const drive::StatusBlock& block = *read.value;
  link_.transactions.SetStatusWord(block.StatusWord);
  parts_.parameterState.ParameterErrorWord = block.ParameterErrorWord;
  state_.block = block.values;
}

bool OperatingMode::LineFreeBetweenTicks() const {
  const link::RegisterTransactions& transactions = link_.transactions;
  const link::PortRecord& record = link_.driver.CurrentRecord();
  // A pending test-mode handover, a drive to identify again or a late reply to wait out belong
  // to the tick: an exchange now would do them first and run into the tick.
  return controls_.panel.Enabled() && transactions.Connected() != 0 && record.open != 0 &&
         record.lost == 0 && transactions.LinkBusy() == 0 && !poll_.FirmwareTransferActive &&
         !poll_.DriveTestMode && !transactions.DriveReturnPending() &&
         !transactions.LateReplyAwaited();
}

void OperatingMode::ControlWordChanged() {
  // Otherwise the tick's own write carries it, as on the default link.
  if (!link_.pace.Fast() || tickWriteDue_ || !LineFreeBetweenTicks()) return;
  link_.transactions.WriteControlWord();
}

platform::Duration OperatingMode::ReadBetweenTicks(platform::Duration nextTick) {
  if (!LineFreeBetweenTicks()) return nextTick;
  const std::optional<platform::Duration> start =
      ExtraReadStart(clock_.Now(), lastStatusReadStart_, link_.pace.CharacterTime(), nextTick);
  if (!start) return nextTick;
  // The loop asks again when the spacing is over; a command that comes meanwhile goes first.
  if (*start > clock_.Now()) return *start;
  lastStatusReadStart_ = clock_.Now();
  const drive::Fetched<drive::StatusBlock> read = drive::ReadStatusBlock(link_.transactions);
  if (StatusBlockRead) StatusBlockRead(read.value);
  // As after a failed tick read: nothing shown as live that is not. The tick's own display
  // follows its own read again.
  if (!read.value) {
    ShowStaleLamps(application_);
    measurements_.ShowStale(true);
    return clock_.Now();
  }
  ShowStatusLamps(application_, read.value->StatusWord, read.value->values.AlarmWord);
  measurements_.ShowBetweenTicks(read.value->values);
  measurements_.ShowStale(false);
  return clock_.Now();
}

void OperatingMode::ShowResetGlyph() {
  // Changed only when the state changes; the first tick always sets one.
  const ResetGlyph wanted =
      IsSet(link_.transactions.StatusWord(), status::kAlarm) ? ResetGlyph::Alarm : ResetGlyph::Idle;
  if (state_.resetGlyph == wanted) return;
  state_.resetGlyph = wanted;
  controls_.alarmResetButton.SetGlyph(std::string(wanted == ResetGlyph::Alarm
                                                      ? pictures::kPictureAlarmResetAlarm
                                                      : pictures::kPictureAlarmResetIdle));
}

void OperatingMode::Edit2KeyPress(char& key) {
  if (key != forms::kEnterKey) return;
  state_.SupplyCurrent = forms::StrToInt(controls_.supplyCurrentEdit.Text());
}

}  // namespace kv8::operation
