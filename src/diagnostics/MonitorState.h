#pragma once

#include <string>

namespace kv8::diagnostics {

// The message monitor's state.
struct MonitorState {
  // Set while the log window is shown; replies reach the monitor only then, requests always.
  bool LogWindowOpen = false;
  bool LogView = false;        // lines are added to the log window's memo
  bool LogSaving = false;      // the log file is open and lines are written to it
  bool LogFileChosen = false;  // never cleared
  std::string LogFilePath;
  std::string LogLine;  // the line of the frame being handled
};

}  // namespace kv8::diagnostics
