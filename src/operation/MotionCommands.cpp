#include "operation/MotionCommands.h"

#include <functional>

#include "connection/VariantSetup.h"
#include "drive/RegisterMap.h"
#include "forms/Conversion.h"
#include "forms/UiEvent.h"
#include "operation/TargetPosition.h"

namespace kv8::operation {
namespace {

namespace control = drive::control;
using Event = std::function<void()> forms::Control::Handlers::*;

struct HandlerBinding {
  std::string_view control;
  Event event;
  void (MotionCommands::*handler)();
};

constexpr Event kMouseDown = &forms::Control::Handlers::onMouseDown;
constexpr Event kMouseUp = &forms::Control::Handlers::onMouseUp;
constexpr Event kClick = &forms::Control::Handlers::onClick;

const HandlerBinding kBindings[] = {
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
};

// Captions that are the same in both caption languages.
constexpr std::string_view kAlarmResetHeld = "reset allarmi ON";
constexpr std::string_view kAlarmResetReleased = "reset allarmi OFF";
constexpr std::string_view kEmergencyOn = "emergenza ON";
constexpr std::string_view kEmergencyOff = "emergenza OFF";

}  // namespace

void MotionCommands::Bind() {
  for (const HandlerBinding& binding : kBindings) {
    application_.Get(binding.control).handlers.*
        binding.event = [this, h = binding.handler] { (this->*h)(); };
  }
  application_.Get("Edit4").handlers.onKeyPress = [this](char& key) { Edit4KeyPress(key); };
}

void MotionCommands::SetControlBit(uint16_t mask, bool set) {
  uint32_t& word = link_.transactions.ControlWord;
  word = set ? word | mask : word & ~uint32_t{mask};
}

void MotionCommands::FollowCheckBox(std::string_view box, uint16_t mask) {
  SetControlBit(mask, application_.Get(box).Checked());
}

void MotionCommands::ShowPictureOf(std::string_view button, std::string_view image) {
  application_.Get(button).SetGlyph(application_.Get(image).Glyph());
}

void MotionCommands::SpeedButton1MouseDown() {
  SetControlBit(control::kJogPlus, true);
  motion_.MaxPositionError = 0;
}

void MotionCommands::SpeedButton1MouseUp() {
  SetControlBit(control::kJogPlus, false);
}

void MotionCommands::SpeedButton2MouseDown() {
  SetControlBit(control::kJogMinus, true);
  motion_.MaxPositionError = 0;
}

void MotionCommands::SpeedButton2MouseUp() {
  SetControlBit(control::kJogMinus, false);
}

void MotionCommands::SpeedButton4MouseDown() {
  SetControlBit(control::kStopReleased, false);
  ShowPictureOf("SpeedButton4", "Image2");
  motion_.StartRequest = false;
  motion_.StepRunning = false;
}

void MotionCommands::SpeedButton4MouseUp() {
  SetControlBit(control::kStopReleased, true);
  ShowPictureOf("SpeedButton4", "Image1");
}

void MotionCommands::SpeedButton6MouseDown() {
  SetControlBit(control::kAlarmReset, true);
  application_.Get("SpeedButton6").SetCaption(std::string(kAlarmResetHeld));
}

void MotionCommands::SpeedButton6MouseUp() {
  SetControlBit(control::kAlarmReset, false);
  application_.Get("SpeedButton6").SetCaption(std::string(kAlarmResetReleased));
}

void MotionCommands::SpeedButton3Click() {
  // Refused without a message while the drive reports an alarm; a pending request is withdrawn.
  motion_.StartRequest = (link_.transactions.StatusWord & drive::status::kAlarm) == 0;
  motion_.MaxPositionError = 0;
}

void MotionCommands::SpeedButton5Click() {
  forms::Control& button = application_.Get("SpeedButton5");
  const bool on = (link_.transactions.ControlWord & control::kEmergencyOn) == 0;
  SetControlBit(control::kEmergencyOn, on);
  button.SetCaption(std::string(on ? kEmergencyOn : kEmergencyOff));
  ShowPictureOf("SpeedButton5", on ? "Image14" : "Image15");
  motion_.StartRequest = false;
  motion_.StepRunning = false;
}

void MotionCommands::Edit4KeyPress(char& key) {
  if (key != forms::kEnterKey) return;
  // A text that is no whole number raises the conversion error: Target keeps its value and
  // nothing is written.
  motion_.Target = forms::StrToInt(application_.Get("Edit4").Text());
  WriteTarget(link_.transactions, motion_);
}

void MotionCommands::CheckBox16Click() {
  FollowCheckBox("CheckBox16", control::kJogStepMode);
}

void MotionCommands::CheckBox12Click() {
  FollowCheckBox("CheckBox12", control::kReleaseTorque);
}

void MotionCommands::CheckBox3Click() {
  FollowCheckBox("CheckBox3", control::kWatchDogEnable);
}

void MotionCommands::CheckBox14Click() {
  const bool checked = application_.Get("CheckBox14").Checked();
  link::RegisterTransactions& transactions = link_.transactions;
  if (checked) {
    transactions.ModeWord |= drive::mode::kPcControl;
  } else {
    transactions.ModeWord &= ~uint32_t{drive::mode::kPcControl};
  }
  connection::EnableManualControls(application_, checked);
  // Not examined: the controls follow the box even when the drive did not answer.
  transactions.WriteRegister(drive::holding::kModeWord,
                             static_cast<int32_t>(transactions.ModeWord));
  parameters_.ReadParameterErrorWord();
}

}  // namespace kv8::operation
