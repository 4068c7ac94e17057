#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "forms/Application.h"
#include "language/Language.h"
#include "operation/TrendRecorder.h"
#include "trend/TrendHistory.h"
#include "ui/TrendPublisher.h"

namespace kv8::ui {

struct TrendWindowControls {
  forms::Control& window;  // Form3
  forms::Control& plot;
  // One per series, in the order of the trend's series.
  std::array<std::reference_wrapper<forms::Control>, operation::kTrendSeriesCount> seriesBoxes;
  forms::Control& rangeBox;
  forms::Control& pauseButton;
  forms::Control& clearConfirm;  // shown while "Cancella" waits for its confirmation
  forms::Control& csvDialog;
  forms::Control& pngDialog;
  forms::Control& exportNote;

  static TrendWindowControls Find(forms::Application& application);
};

// The trend window's logic: opened from the operating and the parameter panel, beside the main
// window; closing it only hides it. What it shows comes from the tool's history, which keeps
// filling whatever the window does (paused, closed, link lost) until the technician clears it.
class TrendWindow {
 public:
  TrendWindow(forms::Application& application, trend::TrendHistory& history,
              const language::Language& language);

  // Once per tick, and whenever the window opens.
  void Publish() { publisher_.Publish(); }
  bool WindowOpen() const { return controls_.window.Visible(); }
  // After a language switch: the captions that follow the window's state.
  void ShowLanguage();

  // "Grafico" on the operating panel and on the parameter panel.
  void Button301Click();
  void Button302Click();
  void SeriesBoxClick();
  void ComboBox1Change();
  // Pause / resume: the plot stops following the newest samples; the history does not stop.
  void SpeedButton1Click();
  // "Cancella" asks before anything is erased (and a second click withdraws the question);
  // its confirmation erases the history.
  void SpeedButton2Click();
  void SpeedButton6Click();
  void SpeedButton3Click();  // CSV of the whole history
  void SpeedButton4Click();  // CSV of the range the view shows
  // PNG of the view, written by the front end, which says how that went.
  void SpeedButton5Click();

 private:
  void Open();
  void ShowSeries();
  void ShowRange();
  void ShowPause();
  void PngWritten(const std::string& path, bool written);
  void ExportCsv(const std::string& path, double from, double to);
  // The range the user's view shows, as the plot's text says; else the chosen range up to the
  // newest sample.
  std::pair<double, double> VisibleRange() const;

  TrendWindowControls controls_;
  trend::TrendHistory& history_;
  const language::Language& language_;
  TrendPublisher publisher_;
  bool paused_ = false;
};

}  // namespace kv8::ui
