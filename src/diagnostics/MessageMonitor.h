#pragma once

#include <functional>
#include <string_view>

#include "diagnostics/LogFile.h"
#include "diagnostics/LogWindowControls.h"
#include "diagnostics/MonitorState.h"
#include "forms/Application.h"
#include "language/Language.h"
#include "link/Link.h"

namespace kv8::diagnostics {

// The message monitor: the framing's hook turns each frame into a line of hexadecimal text for
// the log window's memo and, while saving, for the log file; the log window's buttons hold the
// view, choose the file and start or stop saving. Binds its own handlers when built.
class MessageMonitor {
 public:
  MessageMonitor(forms::Application& application, link::Link& link,
                 const language::Language& language, MonitorState& state);
  MessageMonitor(const MessageMonitor&) = delete;
  MessageMonitor& operator=(const MessageMonitor&) = delete;

  // direction 0: RequestFrame was sent (or its write failed); 1: ReplyFrame was accepted, taken
  // only while the log window is shown.
  void MonitorFrame(int direction);

  void SpeedButton1Click();   // "View Msg" / "Hold Msg"
  void SpeedButton9Click();   // "Save to file"
  void SpeedButton22Click();  // start or stop saving
  void OpenDialog3CanClose(bool& canClose);

  // The local time of day that stamps the log file's lines; tests set a clock of their own.
  std::function<TimeOfDay()> LocalTime = LocalTimeOfDay;
  // Where the log file is opened; tests inject failures here. Closes an open file.
  void UseFileSeam(LogFileSeam& seam) { file_.UseSeam(seam); }

 private:
  void ShowSavingProgress();
  void StopSaving();
  void ShowAnimation(bool running);
  void WriteToFile(const TimeOfDay& time, int direction);
  // A note about the log file goes to the memo and stays in the status line below it.
  void AddFileNote(std::string_view note);

  link::Link& link_;
  const language::Language& language_;
  MonitorState& state_;
  LogWindowControls controls_;
  StdioLogFileSeam stdioFiles_;
  LogFile file_;
};

}  // namespace kv8::diagnostics
