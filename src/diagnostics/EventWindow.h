#pragma once

#include <string>

#include "diagnostics/EventLog.h"
#include "forms/Application.h"

namespace kv8::diagnostics {

struct EventWindowControls {
  forms::Control& window;  // Form5
  forms::Control& kindBox;
  forms::Control& grid;
  forms::Control& exportDialog;
  forms::Control& statusLine;

  static EventWindowControls Find(forms::Application& application);
};

// The events window, opened from the operating and the parameter panel: the run's events newest
// first, a filter by kind, the export of what it shows as CSV, and a status line of its own that
// says when the day's file could not be written. Closing it only hides it.
class EventWindow {
 public:
  EventWindow(forms::Application& application, EventLog& log);

  bool WindowOpen() const { return controls_.window.Visible(); }
  // After a new event, and on every tick (a write failure is told once it is known).
  void ShowEvents();
  void ShowFileState();
  // After a language switch: titles, filter and texts.
  void ShowLanguage();

  // "Eventi" on the operating panel and on the parameter panel.
  void Button305Click();
  void Button306Click();
  void ComboBox1Change();
  void Button1Click();  // export

 private:
  void Open();
  bool Shown(const DriveEvent& event) const;
  void Export(const std::string& path);

  EventWindowControls controls_;
  EventLog& log_;
  std::string failedFile_;
  std::string exportNote_;
  std::string exportPath_;
};

}  // namespace kv8::diagnostics
