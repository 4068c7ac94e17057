#pragma once

#include <vector>

#include "drive/ParameterTable.h"
#include "forms/Application.h"
#include "forms/Control.h"

namespace kv8::parameters {

// One parameter's controls on the panel.
struct ParameterControls {
  const drive::ParameterRow& parameter;
  forms::Control& value;
  forms::Control* entry;    // null: display only
  forms::Control* minimum;  // null: the limits are kept but not shown
  forms::Control* maximum;
  forms::Control* hint;  // beside the entry: the drive's verdict or why a text was refused

  // An edit the user types a new value into (the direction has a list instead).
  bool Typed() const { return entry != nullptr && entry->Kind() == forms::ControlKind::Edit; }
};

// The parameter panel's controls (tab TabSheet1 of the Parametri panel).
struct ParameterPanelControls {
  std::vector<ParameterControls> rows;  // in the order of the parameter table
  forms::Control& softLimitPlus;
  forms::Control& softLimitMinus;
  forms::Control& directionBox;
  forms::Control& storeSent;    // the store command reached the drive
  forms::Control& storeFailed;  // the store command failed on the line

  static ParameterPanelControls Find(forms::Application& application);
};

}  // namespace kv8::parameters
