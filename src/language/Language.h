#pragma once

#include <cstdint>
#include <string>

namespace kv8::language {

inline constexpr int32_t kItalian = 1;
inline constexpr int32_t kEnglish = 2;

// The language-dependent messages that the panels write into a memo; they hold the texts of the
// current language.
struct LanguageMessages {
  std::string MsgUpgradeAborted;
  std::string MsgCommunicationError;
  std::string MsgFileOpenError;
  std::string MsgFileOpened;
  std::string MsgNoFileSelected;
  std::string MsgComOpenError;
  // Why a firmware image was refused before anything was sent, and the records sent of the total
  // (%1 and %2).
  std::string MsgImageEmpty;
  std::string MsgImageTooLarge;
  std::string MsgImageRecordPastEnd;
  std::string MsgImageNoLastRecord;
  std::string MsgRecordsSent;
  std::string MsgLogWriteError;
  // Why a typed parameter value was refused, on the hint line under its field.
  std::string MsgInvalidValue;
  std::string MsgOutOfRange;  // followed by the register's range
  // A field the drive's error word paints red; followed by the shown limits where there are any.
  std::string MsgValueFlagged;
  // On the program box's message line when a program file was refused or not written.
  std::string MsgProgramNotLoaded;
  std::string MsgProgramNotSaved;
  // The encoder test's problem line, followed by the sensor number.
  std::string MsgPossibleProblem;
  // The log window's notes about its file, besides MsgFileOpened and MsgFileOpenError.
  std::string MsgLogFileChosen;
  std::string MsgLogNoFileChosen;
  // The trend window: its pause button's two captions, the range choice that shows everything,
  // and the note after a CSV export (followed by the path).
  std::string MsgTrendPause;
  std::string MsgTrendResume;
  std::string MsgTrendAll;
  std::string MsgTrendExported;
  // The parameter file: why "Salva su file" or "Confronta file" did nothing, and the saved file
  // (both followed by the path).
  std::string MsgBackupNoDrive;
  std::string MsgBackupReadFailed;
  std::string MsgBackupSaved;
  std::string MsgBackupNotSaved;
  // The compare window: its file line, its grid's column titles (separated by tabs), the marks of
  // a row, whether anything differs, what became of each parameter written and the count
  // written (%1 of %2).
  std::string MsgCompareFile;
  std::string MsgCompareColumns;
  std::string MsgCompareDiffers;
  std::string MsgCompareOutside;
  std::string MsgCompareSame;
  std::string MsgCompareSameOtherDrive;
  std::string MsgCompareDifferent;
  std::string MsgRestoreWritten;
  std::string MsgRestoreWrittenEchoLost;
  std::string MsgRestoreRefused;
  std::string MsgRestoreFailed;
  std::string MsgRestoreSkipped;
  std::string MsgRestoreUnknown;
  std::string MsgRestoreSummary;
};

// The caption language (1 Italian, 2 English) and the message texts of that language; read by
// the panels, written only by the language switch.
struct Language {
  int32_t UiLanguage = kItalian;
  LanguageMessages messages;
};

}  // namespace kv8::language
