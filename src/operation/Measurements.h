#pragma once

#include "connection/Language.h"
#include "forms/Application.h"
#include "operation/MotionState.h"
#include "operation/OperatingState.h"

namespace kv8::operation {

// The measures of the operating panel and the tool's estimates ("Simulazioni"), from the held
// status block. Runs on every operating tick, read or no read.
class Measurements {
 public:
  Measurements(forms::Application& application, const connection::Language& language,
               OperatingState& state, MotionState& motion)
      : application_(application), language_(language), state_(state), motion_(motion) {}

  void ShowMeasurements();

 private:
  void ShowDisplays();
  void ShowEstimates();
  void Show(std::string_view label, std::string text);

  forms::Application& application_;
  const connection::Language& language_;
  OperatingState& state_;
  MotionState& motion_;
};

}  // namespace kv8::operation
