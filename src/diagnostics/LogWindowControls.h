#pragma once

#include "forms/Application.h"

namespace kv8::diagnostics {

// The controls of the log window TForm2 that the monitor changes or reads.
struct LogWindowControls {
  forms::Control& viewButton;  // "View Msg" / "Hold Msg"
  forms::Control& saveButton;  // "Start saving " / "STOP SAVING" / "START SAVING"
  forms::Control& fileDialog;  // a .txt file, new or existing
  forms::Control& fileNote;    // the last note about the log file
  forms::Control& memo;
  forms::Control& progress;   // 0 to 100
  forms::Control& animation;  // runs while lines are saved

  static LogWindowControls Find(forms::Application& application);
};

}  // namespace kv8::diagnostics
