/*
 * Turns the operating panel's command buttons, mode boxes and target edit into changes of the
 * control word, the mode word and the target held by the link's register transactions. Hold-to-run
 * buttons go through a PressLatch: a press sets its bits at once, while a release may be held back
 * until a confirmed control-word write reports through ControlWordCarried. This way a quick click
 * still reaches the drive. driveHolds_ records which holds the drive last confirmed, and
 * OperatingPanelLeft and EndAtClose use it to decide whether a releasing write is needed. Handlers
 * that touch the control-word image compare it before and after, and call ControlWordChanged only
 * when the image really changed.
 */
#include "operation/MotionCommands.h"

#include <algorithm>
#include <iterator>

#include "connection/VariantSetup.h"
#include "drive/RegisterMap.h"
#include "forms/Conversion.h"
#include "forms/HandlerBinding.h"
#include "forms/UiEvent.h"
#include "operation/TargetPosition.h"

namespace kv8::operation {
namespace {

namespace control = drive::control;
using forms::kClick;
using forms::kMouseDown;
using forms::kMouseUp;

// Each row ties a control name and an event to a member handler, and the constructor installs them
// on this object. The Edit4 row has no event kind and binds the key-press handler.
const forms::HandlerBinding<MotionCommands> kMotionCommandsBindings[] = {
    {"SpeedButton1", kMouseDown, &MotionCommands::SpeedButton1MouseDown},
    {"SpeedButton1", kMouseUp, &MotionCommands::SpeedButton1MouseUp},
    {"SpeedButton2", kMouseDown, &MotionCommands::SpeedButton2MouseDown},
    {"SpeedButton2", kMouseUp, &MotionCommands::SpeedButton2MouseUp},
    {"SpeedButton3", kClick, &MotionCommands::SpeedButton3Click},
    {"SpeedButton4", kMouseDown, &MotionCommands::SpeedButton4MouseDown},
    {"SpeedButton4", kMouseUp, &MotionCommands::SpeedButton4MouseUp},
    {"SpeedButton5", kClick, &MotionCommands::SpeedButton5Click},
    {"SpeedButton6", kMouseDown, &MotionCommands::SpeedButton6MouseDown},
    {"SpeedButton6", kMouseUp, &MotionCommands::SpeedButton6MouseUp},
    {"CheckBox16", kClick, &MotionCommands::CheckBox16Click},
    {"CheckBox12", kClick, &MotionCommands::CheckBox12Click},
    {"CheckBox3", kClick, &MotionCommands::CheckBox3Click},
    {"CheckBox14", kClick, &MotionCommands::CheckBox14Click},
    {"Edit4", &MotionCommands::Edit4KeyPress},
};

// The hold-to-run buttons' bits: jog +, jog-, stop and alarm reset.
constexpr uint16_t kHoldToRun =
    control::kJogPlus | control::kJogMinus | control::kStopReleased | control::kAlarmReset;

// Captions that are the same in both caption languages.
constexpr std::string_view kAlarmResetHeld = "reset allarmi ON";
// Shown when the alarm-reset button goes up, even while the latch still holds its bit.
constexpr std::string_view kAlarmResetReleased = "reset allarmi OFF";
// Caption after a click that sets the emergency bit.
constexpr std::string_view kEmergencyOn = "emergenza ON";
// Caption after a click that clears the emergency bit.
constexpr std::string_view kEmergencyOff = "emergenza OFF";

}  // namespace

// Each control is looked up by name once, and the references are kept for the object's lifetime.
MotionControls MotionControls::Find(forms::Application& application) {
  return {
      .stopButton = application.Get("SpeedButton4"),        // "stop"
      .emergencyButton = application.Get("SpeedButton5"),   // "emergenza"
      .alarmResetButton = application.Get("SpeedButton6"),  // "reset allarmi OFF"
      .targetEdit = application.Get("Edit4"),               // "Target[imp]"
      .jogStepBox = application.Get("CheckBox16"),          // "Jog step"
      .releaseTorqueBox = application.Get("CheckBox12"),    // "Non mantenere coppia"
      .watchDogBox = application.Get("CheckBox3"),          // "Watch dog"
      .pcControlBox = application.Get("CheckBox14"),        // "Controllo da PC"
      .stopReleasedPicture = application.Get("Image1"),
      .stopHeldPicture = application.Get("Image2"),
      .emergencyOnPicture = application.Get("Image14"),
      .emergencyOffPicture = application.Get("Image15"),
  };
}

MotionCommands::MotionCommands(forms::Application& application, link::Link& link,
                               MotionState& motion, parameters::ParameterPanel& parameters)
    : application_(application),
      controls_(MotionControls::Find(application)),
      link_(link),
      motion_(motion),
      parameters_(parameters) {
  // Binding comes last, once every member handlers use is set up.
  forms::BindHandlers<MotionCommands>(application, *this, kMotionCommandsBindings);
}

void MotionCommands::Changed(uint32_t before) {
  // The whole image is compared, so a release the latch holds back leaves the image unchanged and
  // causes no call.
  if (link_.transactions.ControlWord() != before && ControlWordChanged) ControlWordChanged();
}

bool MotionCommands::ChangesControlWord(const forms::UiEvent& event) {
  using Kind = forms::UiEventKind;
  // Start (SpeedButton3) is not listed: it only sets StartRequest, which the next tick acts on.
  constexpr std::string_view kButtons[] = {"SpeedButton1", "SpeedButton2", "SpeedButton4",
                                           "SpeedButton5", "SpeedButton6"};
  // Only mouse and click events pass this check. The name check below then leaves out the check
  // boxes, whose control bits wait for the tick's write.
  if (event.kind != Kind::Click && event.kind != Kind::MouseDown && event.kind != Kind::MouseUp) {
    return false;
  }
  return std::find(std::begin(kButtons), std::end(kButtons), event.control) != std::end(kButtons);
}

// Only changes the image held by the transactions; it writes nothing.
void MotionCommands::SetControlBit(uint16_t mask, bool set) {
  if (set) {
    link_.transactions.SetControlBits(mask);
  } else {
    link_.transactions.ClearControlBits(mask);
  }
}

void MotionCommands::FollowCheckBox(const forms::Control& box, uint16_t mask) {
  SetControlBit(mask, box.Checked());
}

void MotionCommands::PressButton(uint16_t mask) {
  // The latch records the press before the bits go up, so a release that arrives before the next
  // confirmed write can be held back.
  latch_.Press(mask);
  SetButtonBits(mask, true);
}

void MotionCommands::ReleaseButton(uint16_t mask) {
  // When the latch holds the release back, the bits stay at the pressed level until
  // ControlWordCarried lets them go.
  if (latch_.Release(mask)) SetButtonBits(mask, false);
}

void MotionCommands::SetButtonBits(uint16_t mask, bool pressed) {
  // Stop is the one button whose bit is cleared while it is held.
  const auto setWhenReleased = static_cast<uint16_t>(mask & control::kStopReleased);
  // For example, pressing kStopReleased | kJogPlus clears the stop bit and sets the jog + bit, and
  // releasing does the reverse.
  SetControlBit(setWhenReleased, !pressed);
  SetControlBit(static_cast<uint16_t>(mask & ~setWhenReleased), pressed);
}

void MotionCommands::ControlWordCarried() {
  // Taken before the latched releases are applied, so it records what the confirmed write carried.
  driveHolds_ = ActiveHolds();
  // Buttons released while their press was still in flight now drop their bits, and the next write
  // carries that release.
  SetButtonBits(latch_.Carried(), false);
}

void MotionCommands::Disconnected() {
  // Nothing requested in this session goes out in the next one.
  motion_.StartRequest = false;
  motion_.StepRunning = false;
  // Latched releases let go now, so no bit enters the next session at its pressed level.
  SetButtonBits(latch_.Carried(), false);
}

uint16_t MotionCommands::ActiveHolds() const {
  // For example, a word with jog + set and the stop bit clear gives kJogPlus | kStopReleased. A
  // word with the stop bit set and no other hold bit gives 0.
  const uint32_t word = link_.transactions.ControlWord();
  // Stop acts while its bit is clear; the other buttons while theirs is set.
  return static_cast<uint16_t>((word & (kHoldToRun & ~control::kStopReleased)) |
                               (~word & control::kStopReleased));
}

void MotionCommands::OperatingPanelLeft() {
  // A quick click not yet carried still reaches the drive before the buttons let go.
  if ((ActiveHolds() & ~driveHolds_) != 0) link_.transactions.WriteControlWord();
  // Whatever is latched is drained here, since the next line releases every hold-to-run bit
  // anyway.
  latch_.Carried();
  // Stop returns to its set level, while jogs and alarm reset are cleared.
  SetButtonBits(kHoldToRun, false);
  // The releasing write goes out only when the drive last confirmed some hold acting; otherwise
  // the drive already sees every button released.
  if (driveHolds_ != 0) link_.transactions.WriteControlWord();
}

void MotionCommands::EndAtClose() {
  constexpr uint16_t kJogs = control::kJogPlus | control::kJogMinus;
  constexpr uint16_t kClicks = control::kStopReleased | control::kAlarmReset;
  // Of the presses not yet carried, only stop and alarm reset are kept.
  const auto uncarriedClicks = static_cast<uint16_t>(latch_.NotCarried() & kClicks);
  // A jog or alarm reset that is acting in the image or was last confirmed by the drive; stop is
  // not part of this test.
  const auto acting =
      static_cast<uint16_t>((ActiveHolds() | driveHolds_) & (kJogs | control::kAlarmReset));
  motion_.StartRequest = false;
  motion_.StepRunning = false;
  // For example, with a stop click still latched, the jogs are cleared, the stop bit is cleared
  // and one write goes out. Then the latch is emptied, every button is released with the stop bit
  // set, and a second write goes out.
  if (uncarriedClicks != 0 || acting != 0) {
    if (uncarriedClicks != 0) {
      // A jog-step click not yet carried would start a step nobody is there to watch.
      SetButtonBits(kJogs, false);
      SetButtonBits(uncarriedClicks, true);
      link_.transactions.WriteControlWord();
    }
    // The latch is cleared rather than drained, so no held-back release outlives the close.
    latch_.Clear();
    SetButtonBits(kHoldToRun, false);
    link_.transactions.WriteControlWord();
  }
  // The decision rests on the box, not on the mode-word image.
  if (controls_.pcControlBox.Checked()) {
    // The box itself stays: its click handler would also read the parameter error word.
    link_.transactions.ClearModeBits(drive::mode::kPcControl);
    link_.transactions.WriteModeWord();
  }
}

void MotionCommands::SpeedButton1MouseDown() {
  const uint32_t before = link_.transactions.ControlWord();
  PressButton(control::kJogPlus);
  // The largest position error restarts from this jog press.
  motion_.MaxPositionError = 0;
  Changed(before);
}

void MotionCommands::SpeedButton1MouseUp() {
  const uint32_t before = link_.transactions.ControlWord();
  ReleaseButton(control::kJogPlus);
  Changed(before);
}

void MotionCommands::SpeedButton2MouseDown() {
  const uint32_t before = link_.transactions.ControlWord();
  PressButton(control::kJogMinus);
  motion_.MaxPositionError = 0;
  Changed(before);
}

void MotionCommands::SpeedButton2MouseUp() {
  const uint32_t before = link_.transactions.ControlWord();
  ReleaseButton(control::kJogMinus);
  Changed(before);
}

void MotionCommands::SpeedButton4MouseDown() {
  const uint32_t before = link_.transactions.ControlWord();
  PressButton(control::kStopReleased);
  // The glyph is copied from a hidden image that holds the picture.
  controls_.stopButton.SetGlyph(controls_.stopHeldPicture.Glyph());
  // Stop also withdraws a pending start and ends a running program step.
  motion_.StartRequest = false;
  motion_.StepRunning = false;
  Changed(before);
}

void MotionCommands::SpeedButton4MouseUp() {
  const uint32_t before = link_.transactions.ControlWord();
  ReleaseButton(control::kStopReleased);
  // The glyph shows the released picture at once, although the latch may keep the bit cleared
  // until the press is carried.
  controls_.stopButton.SetGlyph(controls_.stopReleasedPicture.Glyph());
  Changed(before);
}

void MotionCommands::SpeedButton6MouseDown() {
  const uint32_t before = link_.transactions.ControlWord();
  PressButton(control::kAlarmReset);
  controls_.alarmResetButton.SetCaption(std::string(kAlarmResetHeld));
  Changed(before);
}

void MotionCommands::SpeedButton6MouseUp() {
  const uint32_t before = link_.transactions.ControlWord();
  ReleaseButton(control::kAlarmReset);
  // The caption shows the released state at once, although the bit may stay set until the press is
  // carried.
  controls_.alarmResetButton.SetCaption(std::string(kAlarmResetReleased));
  Changed(before);
}

void MotionCommands::SpeedButton3Click() {
  // Refused without a message while the drive reports an alarm; a pending request is withdrawn.
  motion_.StartRequest = (link_.transactions.StatusWord() & drive::status::kAlarm) == 0;
  // Reset even when the alarm refuses the start.
  motion_.MaxPositionError = 0;
}

void MotionCommands::SpeedButton5Click() {
  const uint32_t before = link_.transactions.ControlWord();
  forms::Control& button = controls_.emergencyButton;
  // A toggle: when the emergency bit is clear it is set now, and when it is set it is cleared.
  const bool on = (link_.transactions.ControlWord() & control::kEmergencyOn) == 0;
  SetControlBit(control::kEmergencyOn, on);
  button.SetCaption(std::string(on ? kEmergencyOn : kEmergencyOff));
  button.SetGlyph((on ? controls_.emergencyOnPicture : controls_.emergencyOffPicture).Glyph());
  // A click in either direction withdraws a pending start and ends a step.
  motion_.StartRequest = false;
  motion_.StepRunning = false;
  Changed(before);
}

void MotionCommands::Edit4KeyPress(char& key) {
  if (key != forms::kEnterKey) return;
  // A text that is no whole number raises the conversion error: Target keeps its value and
  // nothing is written.
  motion_.Target = forms::StrToInt(controls_.targetEdit.Text());
  // Reached only after StrToInt returned, and then the new target is written at once rather than
  // by the tick.
  WriteTarget(link_.transactions, motion_);
}

void MotionCommands::CheckBox16Click() {
  // The jog-step bit follows the box after the click, and the next tick writes it.
  FollowCheckBox(controls_.jogStepBox, control::kJogStepMode);
}

void MotionCommands::CheckBox12Click() {
  FollowCheckBox(controls_.releaseTorqueBox, control::kReleaseTorque);
}

void MotionCommands::CheckBox3Click() {
  FollowCheckBox(controls_.watchDogBox, control::kWatchDogEnable);
}

void MotionCommands::CheckBox14Click() {
  const bool checked = controls_.pcControlBox.Checked();
  link::RegisterTransactions& transactions = link_.transactions;
  if (checked) {
    transactions.SetModeBits(drive::mode::kPcControl);
  } else {
    transactions.ClearModeBits(drive::mode::kPcControl);
  }
  // The manual controls follow the box before the mode word is written.
  connection::EnableManualControls(application_, checked);
  // Not examined: the controls follow the box even when the drive did not answer.
  transactions.WriteModeWord();
  // Read after the mode write, so the word reflects the drive's state once the write is done.
  parameters_.ReadParameterErrorWord();
}

}  // namespace kv8::operation
