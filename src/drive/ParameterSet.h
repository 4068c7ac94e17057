#pragma once

#include <cstdint>
#include <string_view>

#include "drive/ParameterState.h"
#include "drive/ParameterTable.h"
#include "forms/Application.h"
#include "link/Link.h"
#include "platform/Clock.h"

namespace kv8::drive {

// The parameter panel (tab TabSheet1 of the Parametri panel): reads the set, shows every value
// with its limits, takes new values, stores the set, reloads defaults and paints the parameters
// the drive holds invalid.
class ParameterSet {
 public:
  // The drive's own time to store the set in flash or load its defaults.
  static constexpr int kFlashWaitMs = 500;

  ParameterSet(forms::Application& application, link::Link& link, platform::Clock& clock,
               ParameterState& state)
      : application_(application), link_(link), clock_(clock), state_(state) {}
  ParameterSet(const ParameterSet&) = delete;
  ParameterSet& operator=(const ParameterSet&) = delete;

  // Binds the key-press and exit handlers of every entry edit, the direction combo and the two
  // buttons.
  void Bind();

  // The block read of registers 0 to 44, the error word, and every value, limit and soft limit
  // shown. A failed read keeps the previous values.
  void ReadParameters();
  // Input registers 8 and 9; a failed read keeps the previous word.
  void ReadParameterErrorWord();
  // After every single or long register write, answered or not.
  void UpdateParameterMirror(int32_t reg, int32_t value);
  void ShowParameterLimits();
  // "FC SW+" = Preset + SoftLimitDeltaPos, "FC SW-" = Preset - SoftLimitDeltaNeg; also run by
  // every tick of the operating panel.
  void ShowSoftLimits();
  // The panel's work in the 200 ms tick (the test-mode handover is done before it).
  void ParametersCycle();
  void PaintParameterErrors();

  // Key press and exit of the entry edit `edit` (Edit5, Edit7, ...; see the parameter table).
  void EditKeyPress(std::string_view edit, char& key);
  void EditExit(std::string_view edit);
  // The direction combo.
  void ComboBox8Click();
  // "Salva Parametri".
  void SpeedButton8Click();
  // "Carica default".
  void SpeedButton37Click();

 private:
  void Confirm(const ParameterRow& row, forms::Control& edit);
  void WriteParameter(const ParameterRow& row, int32_t value);
  void Pulse(uint16_t controlBit);
  void ShowValue(const ParameterRow& row, int64_t value);
  void ShowValues();

  forms::Application& application_;
  link::Link& link_;
  platform::Clock& clock_;
  ParameterState& state_;
};

}  // namespace kv8::drive
