#pragma once

#include <string>

namespace kv8::diagnostics {

// The message monitor's state; LogWindowOpen lives with the framing, which reads it.
struct MonitorState {
  bool LogView = false;        // lines are added to the log window's memo
  bool LogSaving = false;      // the log file is open and lines are written to it
  bool LogFileChosen = false;  // never cleared
  std::string LogFilePath;
  std::string LogLine;  // the line of the frame being handled
};

}  // namespace kv8::diagnostics
