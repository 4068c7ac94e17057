#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "forms/Application.h"
#include "forms/UiEvent.h"
#include "link/Link.h"
#include "operation/MotionState.h"
#include "operation/PressLatch.h"
#include "parameters/ParameterPanel.h"

namespace kv8::operation {

// The controls the motion commands change or read.
struct MotionControls {
  forms::Control& stopButton;
  forms::Control& emergencyButton;
  forms::Control& alarmResetButton;
  forms::Control& targetEdit;
  forms::Control& jogStepBox;
  forms::Control& releaseTorqueBox;
  forms::Control& watchDogBox;
  forms::Control& pcControlBox;
  // Hidden images that hold the button pictures.
  forms::Control& stopReleasedPicture;
  forms::Control& stopHeldPicture;
  forms::Control& emergencyOnPicture;
  forms::Control& emergencyOffPicture;

  static MotionControls Find(forms::Application& application);
};

// The command group GroupBox3 of the operating panel. Most commands only change a bit of the
// control-word image, which the next operating tick sends; the target (Enter in Edit4) and the
// mode word (PC control) are written at once, the start pulse by the next tick. A press or
// release of a hold-to-run button and the emergency click that change the image also tell
// ControlWordChanged, through which the fast link writes them at once.
// Binds its own handlers when built.
class MotionCommands {
 public:
  MotionCommands(forms::Application& application, link::Link& link, MotionState& motion,
                 parameters::ParameterPanel& parameters);

  // Hold-to-run buttons: a bit set while the mouse button is down, and until a control-word write
  // has carried the press.
  void SpeedButton1MouseDown();  // "jog +"
  void SpeedButton1MouseUp();
  void SpeedButton2MouseDown();  // "jog-"
  void SpeedButton2MouseUp();
  void SpeedButton4MouseDown();  // "stop": the bit is cleared while held
  void SpeedButton4MouseUp();
  void SpeedButton6MouseDown();  // alarm reset
  void SpeedButton6MouseUp();

  void SpeedButton3Click();  // "start"
  void SpeedButton5Click();  // "emergenza"
  void Edit4KeyPress(char& key);

  // A confirmed control-word write carried the image: buttons released before it let go now.
  void ControlWordCarried();
  // At disconnect: the start request, a running step and the presses not yet carried are dropped.
  void Disconnected();
  // The operating panel is left: only its tick writes the control word, so the buttons let go
  // and the drive is told at once, or a jog the drive still runs would outlive its button.
  void OperatingPanelLeft();
  // The tool ends: a quick stop or alarm-reset click not yet carried is written first, then the
  // control word with every hold-to-run button released, when a jog or alarm reset may still act
  // at the drive; then PC control is given back. An uncarried start or jog-step click is dropped.
  // One attempt each; the caller has checked that the link carries.
  void EndAtClose();

  // Mode check boxes; each reads the box's state after the change.
  void CheckBox16Click();  // "Jog step"
  void CheckBox12Click();  // "Non mantenere coppia"
  void CheckBox3Click();   // "Watch dog"
  // "Controllo da PC"; also runs when connect or disconnect clears a ticked box.
  void CheckBox14Click();

  // Bound by the operating panel: a press or release of a hold-to-run button, or the emergency
  // click, has just changed the control-word image.
  std::function<void()> ControlWordChanged;
  // The user events that may call ControlWordChanged: the hold-to-run buttons' presses,
  // releases and clicks, and the emergency click.
  static bool ChangesControlWord(const forms::UiEvent& event);

 private:
  // Calls ControlWordChanged when the image is no longer `before`.
  void Changed(uint32_t before);
  void SetControlBit(uint16_t mask, bool set);
  // The hold-to-run buttons' bits, at the level of a pressed or a released button.
  void PressButton(uint16_t mask);
  void ReleaseButton(uint16_t mask);
  void SetButtonBits(uint16_t mask, bool pressed);
  void FollowCheckBox(const forms::Control& box, uint16_t mask);
  // The hold-to-run buttons acting in the control-word image (stop counts when its bit is clear).
  uint16_t ActiveHolds() const;

  forms::Application& application_;
  MotionControls controls_;
  link::Link& link_;
  MotionState& motion_;
  parameters::ParameterPanel& parameters_;
  PressLatch latch_;
  // The buttons acting in the last control word the drive confirmed.
  uint16_t driveHolds_ = 0;
};

}  // namespace kv8::operation
