#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backup/DriveMatch.h"
#include "backup/ParameterCompare.h"
#include "backup/RestoreRun.h"
#include "forms/Application.h"
#include "language/Language.h"
#include "link/Link.h"
#include "parameters/ParameterPanel.h"

namespace kv8::parameters {

struct CompareWindowControls {
  forms::Control& window;  // Form4
  forms::Control& fileLine;
  forms::Control& headerNote;  // model, variant, software differences
  forms::Control& grid;
  forms::Control& otherDriveBox;  // the technician confirms another model or variant
  forms::Control& outsideBox;     // the technician confirms values outside the limits
  forms::Control& writeButton;    // "Scrivi differenze"
  forms::Control& outcome;

  static CompareWindowControls Find(forms::Application& application);
};

// The compare window: a parameter file beside the drive's set, read fresh when it opened, and
// "Scrivi differenze", which writes the differences and shows what became of each. Nothing is
// stored to flash here; the window says that "Salva Parametri" does that.
class CompareWindow {
 public:
  CompareWindow(forms::Application& application, link::Link& link, ParameterPanel& panel,
                const language::Language& language);
  CompareWindow(const CompareWindow&) = delete;
  CompareWindow& operator=(const CompareWindow&) = delete;

  // Opens the window on a new comparison; nothing of an earlier one stays.
  void Show(const std::string& path, const backup::ParameterFile& file,
            const backup::DriveSet& drive);
  // After a language switch: everything the window wrote itself.
  void ShowLanguage();
  // After "Disconnetti": the comparison was of that drive, so it is no longer written.
  void Disconnected();

  void Button1Click();    // "Scrivi differenze"
  void CheckBox1Click();  // another model or variant confirmed
  void CheckBox2Click();  // values outside the limits confirmed

 private:
  void ShowAll();
  void ShowHeader();
  void ShowGrid();
  void ShowOutcome();
  void ShowWriteButton();
  size_t Differences() const;
  std::string OutcomeText(backup::RestoreOutcome outcome) const;

  CompareWindowControls controls_;
  link::Link& link_;
  ParameterPanel& panel_;
  const language::Language& language_;

  std::string path_;
  std::optional<backup::Comparison> comparison_;
  backup::DriveMatch match_;
  // After "Scrivi differenze": what became of each parameter written or skipped. The drive's
  // values are then no longer those compared, so the window offers no second restore.
  std::optional<backup::RestoreReport> report_;
  bool driveGone_ = false;
};

}  // namespace kv8::parameters
