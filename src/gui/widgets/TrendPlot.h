#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "trend/TrendHistory.h"

class QCustomPlot;
class QCPAxis;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemText;
class QMouseEvent;
class QShowEvent;

namespace kv8::gui {

// The trend's plot: a copy of the tool's history fed row by row, drawn with one y-axis per unit
// and a time axis in seconds; gaps break the curves. While it follows, the time axis shows the
// chosen span up to the newest sample; a pause, a zoom or a pan stops that until the user resumes
// or asks for autoscale. Mouse: drag pans, Shift+drag zooms into a box, the wheel zooms the time
// axis, a click puts cursor A, a right click cursor B, a double click autoscales. The read-out
// under the plot gives the raw values of every shown series at each cursor and their difference.
// The marks of the event log carry their label along the line; a click on one shows its event.
class TrendPlot : public QWidget {
  Q_OBJECT

 public:
  explicit TrendPlot(QWidget* parent = nullptr);

  void AddRows(const std::vector<std::string>& rows);
  void Clear();
  // The series to show, by name, in the history's order.
  void SetShown(const std::vector<std::string>& names);
  // The legend's names of the shown series, in the same order.
  void SetCaptions(const std::vector<std::string>& captions);
  // Seconds up to the newest sample; 0 shows everything.
  void SetSpan(int seconds);
  void SetFollowing(bool following);
  void Autoscale();
  void SetCursor(int which, double seconds);
  // The view as a PNG file, written as every file of the tool is; false when nothing was written.
  bool SavePng(const std::string& path);

  const trend::TrendHistory& History() const { return copy_; }
  QCustomPlot& Plot() const;
  QString ReadOut() const { return readOut_->text(); }
  // The event of the mark the user last clicked: its time and the event log's words for it.
  QString ShownMark() const { return shownMark_; }
  // A click at `x` pixels of the plot: the mark within reach shows its event; false when none is.
  bool ShowMarkAt(int x, const QPoint& globalAt);
  // The time range shown.
  std::pair<double, double> Shown() const;

 signals:
  // The user moved the view away from the chosen span (or back: `following`).
  void ViewMoved(double from, double to, bool following);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Rebuild();
  void NameGraphs();
  void AppendNew();
  void ShowMarks();
  void FollowNewest();
  void RequestReplot();
  void ShowReadOut();
  void UserMovedView();
  void MousePressed(QMouseEvent* event);
  void MouseReleased(QMouseEvent* event);

  trend::TrendHistory copy_;
  QPointer<QCustomPlot> plot_;
  QPointer<QLabel> readOut_;
  std::vector<std::string> shown_;
  std::vector<std::string> captions_;
  // Series index to its graph, for the shown ones.
  std::map<size_t, QCPGraph*> graphs_;
  std::vector<QCPItemStraightLine*> markLines_;
  std::vector<QCPItemText*> markLabels_;
  QString shownMark_;
  uint64_t drawnSamples_ = 0;
  uint64_t drawnMarks_ = 0;
  int spanSeconds_ = 60;
  bool following_ = true;  // not paused
  bool userView_ = false;  // zoomed or panned by the user
  bool settingRange_ = false;
  bool replotQueued_ = false;
  // A replot asked for while the plot was not on screen, made when it shows.
  bool replotWhenShown_ = false;
  std::optional<double> cursors_[2];
  QCPItemStraightLine* cursorLines_[2] = {nullptr, nullptr};
  QPoint pressedAt_;
};

}  // namespace kv8::gui
