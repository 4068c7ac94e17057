#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "drive/DriveReads.h"
#include "drive/ParameterState.h"
#include "drive/ParameterTable.h"
#include "drive/StatusBlock.h"
#include "forms/Application.h"
#include "language/Language.h"
#include "link/Link.h"
#include "parameters/ParameterControls.h"
#include "platform/Clock.h"

namespace kv8::parameters {

// The parameter panel (tab TabSheet1 of the Parametri panel): reads the set, shows every value
// with its limits, takes new values, stores the set, reloads defaults and paints the parameters
// the drive holds invalid. Binds its own handlers when built.
class ParameterPanel {
 public:
  // The drive's own time to store the set in flash or load its defaults.
  static constexpr int kFlashWaitMs = 500;

  ParameterPanel(forms::Application& application, link::Link& link, platform::Clock& clock,
                 drive::ParameterState& state, const language::LanguageMessages& messages);
  ParameterPanel(const ParameterPanel&) = delete;
  ParameterPanel& operator=(const ParameterPanel&) = delete;

  // The block read of registers 0 to 44, the error word, and every value, limit and soft limit
  // shown. A failed read keeps the previous values.
  void ReadParameters();
  // What a read of the set by someone else brought, taken and shown as the panel's own read.
  void ShowParameterSet(const drive::ParameterSetRead& read);
  // Input registers 8 and 9; a failed read keeps the previous word.
  void ReadParameterErrorWord();
  // The value caption of the parameter whose first register is `reg`, from the mirror; after
  // every single or long register write, answered or not, once the mirror has the value.
  void ShowValue(int32_t reg);
  void ShowParameterLimits();
  // "FC SW+" = Preset + SoftLimitDeltaPos, "FC SW-" = Preset - SoftLimitDeltaNeg; also run by
  // every tick of the operating panel.
  void ShowSoftLimits();
  // Start-up: the soft limits are unknown until a drive has answered.
  void ShowSoftLimitsUnknown();
  // The panel's work in the 200 ms tick (the test-mode handover is done before it): the state
  // register, and while the trend is watched also the status block, for the trend alone, so
  // that a change of Kp shows in the curve. Otherwise the panel's traffic is the state register.
  void ParametersCycle();
  std::function<bool()> TrendWatched;
  std::function<void(const std::optional<drive::StatusBlock>&)> StatusBlockRead;
  void PaintParameterErrors();
  // Each entry's hint line: a refusal of its last text, else the drive's verdict on a red field
  // (also the field's tooltip), else nothing; in the caption language.
  void ShowEntryHints();

  // Key press and exit of a parameter's entry edit (Edit5, Edit7, ...).
  void EditKeyPress(const ParameterControls& row, char& key);
  void EditExit(const ParameterControls& row);
  // The direction combo.
  void ComboBox8Click();
  // "Salva Parametri".
  void SpeedButton8Click();
  // "Carica default".
  void SpeedButton37Click();

 private:
  void Bind(forms::Application& application);
  void Confirm(const ParameterControls& row);
  // Empties the edit and says why on the hint line under it; nothing is written.
  void Refuse(const ParameterControls& row, std::string language::LanguageMessages::*why,
              std::string detail = {});
  std::string VerdictText(const ParameterControls& row) const;
  void ShowValues();
  std::string MirrorText(const ParameterControls& row) const;

  ParameterPanelControls controls_;
  link::Link& link_;
  platform::Clock& clock_;
  drive::ParameterState& state_;
  const language::LanguageMessages& messages_;
  // The last refused text's row (into controls_.rows, which never grows) and why, kept as the
  // message so that it follows the caption language.
  const ParameterControls* refusedRow_ = nullptr;
  std::string language::LanguageMessages::*refusal_ = nullptr;
  std::string refusalDetail_;
};

}  // namespace kv8::parameters
