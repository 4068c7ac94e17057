/*
 * Saves the drive's parameter set to a file and compares a file with the drive. Both paths run
 * through ReadDrive, which refuses without a connected drive, reads the whole set and shows it on
 * the parameter panel. Saving stamps the file with local time and the tool's version, then waits
 * for the save dialog. Comparing loads the file first and reads the drive only after that, then
 * hands both to the compare window. The outcome line keeps a message member pointer, a detail and
 * a file problem rather than finished text, so ShowLanguage can render it anew.
 */
#include "parameters/ParameterBackup.h"

#include <utility>

#include "backup/ParameterFileStore.h"
#include "forms/HandlerBinding.h"
#include "version/ProgramVersion.h"

namespace kv8::parameters {
namespace {

const forms::HandlerBinding<ParameterBackup> kParameterBackupBindings[] = {
    {"Button303", forms::kClick, &ParameterBackup::Button303Click},
    {"Button304", forms::kClick, &ParameterBackup::Button304Click},
};

backup::TextLanguage BackupTextLanguage(const language::Language& language) {
  return language.UiLanguage == language::kEnglish ? backup::TextLanguage::English
                                                   : backup::TextLanguage::Italian;
}

// The calendar fields are copied one by one into the file's timestamp.
backup::LocalDateTime FileTime(const platform::CalendarTime& time) {
  return {time.year, time.month, time.day, time.hour, time.minute, time.second};
}

}  // namespace

ParameterBackupControls ParameterBackupControls::Find(forms::Application& application) {
  return {
      .saveDialog = application.Get("SaveDialog2"),
      .openDialog = application.Get("OpenDialog3"),
      .outcome = application.Get("Label336"),
  };
}

ParameterBackup::ParameterBackup(forms::Application& application, link::Link& link,
                                 ParameterPanel& panel, CompareWindow& compareWindow,
                                 const language::Language& language)
    : controls_(ParameterBackupControls::Find(application)),
      link_(link),
      panel_(panel),
      compareWindow_(compareWindow),
      language_(language) {
  forms::BindHandlers<ParameterBackup>(application, *this, kParameterBackupBindings);
}

void ParameterBackup::Button303Click() {
  // The set is read when the button is clicked, not when the dialog is answered: the file holds
  // what the drive had when the technician asked for it.
  std::optional<backup::DriveSet> drive = ReadDrive();
  if (!drive) return;
  // The file starts from the drive's header and values exactly as just read.
  backup::ParameterFile file{.drive = drive->header, .parameters = drive->values};
  file.drive.saved = FileTime(LocalTime());
  file.drive.tool = version::VersionText();
  // The callback owns copies of the file and the model name, so nothing it uses refers to this
  // function's locals.
  controls_.saveDialog.Execute(
      [this, file = std::move(file), modelName = std::string(drive->modelName)](
          const std::string& path) { Save(path, file, modelName); });
}

void ParameterBackup::Button304Click() {
  // A count of zero means no drive. It is checked before the dialog opens, so no file is chosen in
  // vain.
  if (link_.transactions.Connected() == 0) {
    Tell(&language::LanguageMessages::MsgBackupNoDrive);
    return;
  }
  controls_.openDialog.Execute([this](const std::string& path) { Compare(path); });
}

std::optional<backup::DriveSet> ParameterBackup::ReadDrive() {
  if (link_.transactions.Connected() == 0) {
    Tell(&language::LanguageMessages::MsgBackupNoDrive);
    return std::nullopt;
  }
  backup::DriveSetRead read = backup::ReadDriveSet(link_.transactions);
  if (!read.set) {
    Tell(&language::LanguageMessages::MsgBackupReadFailed);
    return std::nullopt;
  }
  // The panel shows the set just read, as after its own read; its error word stays as it was.
  drive::ParameterSetRead shown;
  // Marked as a successful read, so the panel treats the values as it does its own.
  shown.values = {link::kCommOk, read.set->values};
  panel_.ShowParameterSet(shown);
  return std::move(read.set);
}

void ParameterBackup::Save(const std::string& path, const backup::ParameterFile& file,
                           const std::string& modelName) {
  const bool saved =
      backup::SaveParameterFile(path, file, BackupTextLanguage(language_), modelName);
  // The path follows the message as its detail, whether saving worked or not.
  Tell(saved ? &language::LanguageMessages::MsgBackupSaved
             : &language::LanguageMessages::MsgBackupNotSaved,
       path);
}

void ParameterBackup::Compare(const std::string& path) {
  // A bad file is refused before anything goes on the line.
  backup::FileReading reading = backup::LoadParameterFile(path);
  if (!reading.file) {
    TellFileProblem(std::move(reading.problem));
    return;
  }
  const std::optional<backup::DriveSet> drive = ReadDrive();
  if (!drive) return;
  // Clears the outcome line as the window opens, so an earlier message does not stay beside a new
  // comparison.
  controls_.outcome.SetVisible(false);
  message_ = nullptr;
  problem_.reset();
  compareWindow_.Show(path, *reading.file, *drive);
}

void ParameterBackup::Tell(std::string language::LanguageMessages::*message, std::string detail) {
  // A new message replaces any file problem shown before.
  message_ = message;
  detail_ = std::move(detail);
  problem_.reset();
  ShowOutcome();
}

void ParameterBackup::TellFileProblem(backup::FileProblem problem) {
  message_ = nullptr;
  problem_ = std::move(problem);
  ShowOutcome();
}

void ParameterBackup::ShowOutcome() {
  std::string text;
  // A file problem takes precedence over a message. With neither, the text stays empty.
  if (problem_) {
    text = backup::FileProblemText(*problem_, BackupTextLanguage(language_));
  } else if (message_ != nullptr) {
    text = language_.messages.*message_;
    if (!detail_.empty()) text += " " + detail_;
  }
  // Empty text hides the line rather than showing a blank label.
  controls_.outcome.SetVisible(!text.empty());
  controls_.outcome.SetCaption(std::move(text));
}

}  // namespace kv8::parameters
