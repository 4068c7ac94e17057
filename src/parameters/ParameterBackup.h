#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backup/FileProblem.h"
#include "backup/ParameterFile.h"
#include "backup/RestoreRun.h"
#include "forms/Application.h"
#include "language/Language.h"
#include "link/Link.h"
#include "parameters/CompareWindow.h"
#include "parameters/ParameterPanel.h"
#include "platform/LocalCalendar.h"

namespace kv8::parameters {

struct ParameterBackupControls {
  forms::Control& saveDialog;  // SaveDialog2
  forms::Control& openDialog;  // OpenDialog3
  forms::Control& outcome;     // under the buttons

  static ParameterBackupControls Find(forms::Application& application);
};

// "Salva su file" and "Confronta file" on the parameter panel. Both read the drive's set afresh
// before anything else, so a file never holds, and a compare never shows, values the panel
// happened to keep; the panel shows what the read brought.
class ParameterBackup {
 public:
  ParameterBackup(forms::Application& application, link::Link& link, ParameterPanel& panel,
                  CompareWindow& compareWindow, const language::Language& language);
  ParameterBackup(const ParameterBackup&) = delete;
  ParameterBackup& operator=(const ParameterBackup&) = delete;

  // The time a saved file is stamped with.
  std::function<platform::CalendarTime()> LocalTime = platform::LocalCalendarTime;

  void Button303Click();  // "Salva su file"
  void Button304Click();  // "Confronta file"
  // After a language switch: the outcome line in the new language.
  void ShowLanguage() { ShowOutcome(); }

 private:
  // The drive's identity and set, or none with the reason on the outcome line.
  std::optional<backup::DriveSet> ReadDrive();
  void Save(const std::string& path, const backup::ParameterFile& file,
            const std::string& modelName);
  void Compare(const std::string& path);
  void Tell(std::string language::LanguageMessages::*message, std::string detail = {});
  void TellFileProblem(backup::FileProblem problem);
  void ShowOutcome();

  ParameterBackupControls controls_;
  link::Link& link_;
  ParameterPanel& panel_;
  CompareWindow& compareWindow_;
  const language::Language& language_;
  // What the outcome line says, kept apart from its words so that it follows the language.
  std::string language::LanguageMessages::*message_ = nullptr;
  std::string detail_;
  std::optional<backup::FileProblem> problem_;
};

}  // namespace kv8::parameters
