/*
 * Shows a trend on a QCustomPlot from its own TrendHistory copy, fed by AddRows. Rebuild recreates
 * axes, graphs, marks and cursor lines from scratch when the copy is cleared or the shown series
 * change. AppendNew adds only the samples and marks made since the drawnSamples_ and drawnMarks_
 * counters. FollowNewest sets the ranges while following, under settingRange_, and any other
 * change of the time range sets userView_ and stops following until SetSpan, SetFollowing or
 * Autoscale clears it. Replots are queued, and they wait while the widget is hidden.
 */
#include "gui/widgets/TrendPlot.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <span>

#include "operation/TrendRecorder.h"
#include "platform/Files.h"
#include "trend/TrendRows.h"

namespace kv8::gui {
namespace {

// One colour per series, in the history's order, told apart on a white background.
const QColor kSeriesColors[] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
    QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
    QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
    QColor(0x17, 0xbe, 0xcf), QColor(0x00, 0x00, 0x00),
};

// Used as the object name of a mark's line and as a mark's tooltip when it has no label. An
// unlisted value gives an empty string.
QString EventName(trend::TrendEvent event) {
  switch (event) {
    case trend::TrendEvent::Jog:
      return QStringLiteral("jog");
    case trend::TrendEvent::Start:
      return QStringLiteral("start");
    case trend::TrendEvent::Stop:
      return QStringLiteral("stop");
    case trend::TrendEvent::Emergency:
      return QStringLiteral("emergency");
    case trend::TrendEvent::Alarm:
      return QStringLiteral("alarm");
    case trend::TrendEvent::LinkLost:
      return QStringLiteral("link lost");
    case trend::TrendEvent::LinkBack:
      return QStringLiteral("link back");
    case trend::TrendEvent::Other:
      return QStringLiteral("event");
  }
  return {};
}

// A vertical line across the axis rect at `seconds`.
QCPItemStraightLine* VerticalLine(QCustomPlot& plot, double seconds, const QPen& pen) {
  auto* line = new QCPItemStraightLine(&plot);
  for (QCPItemPosition* end : {line->point1, line->point2}) {
    end->setAxes(plot.xAxis, plot.yAxis);
    end->setTypeX(QCPItemPosition::ptPlotCoords);
    // Y is a ratio of the axis rect, 0 at its top and 1 at its bottom, so the line keeps the full
    // height whatever the value axes show.
    end->setTypeY(QCPItemPosition::ptAxisRectRatio);
  }
  line->point1->setCoords(seconds, 0);
  line->point2->setCoords(seconds, 1);
  line->setPen(pen);
  line->setSelectable(false);
  return line;
}

QString Number(double value) {
  // A NaN is a gap in the history, and the read-out prints it as "-".
  if (std::isnan(value)) return QStringLiteral("-");
  return QString::number(value, 'g', 12);
}

// A release within this Manhattan distance of the press counts as a click and not a drag. For
// example, a press at (100,50) and a release at (102,51) is 3 px, still a click.
constexpr int kClickSlopPixels = 3;
// How near a click must come to a mark to show its event.
constexpr int kMarkReachPixels = 4;
// A label longer than this is cut on the plot; a click shows it whole.
constexpr int kMarkLabelCharacters = 40;
// Room above and below the curves while the axes follow the data, as a share of their span.
constexpr double kValueMargin = 0.05;

}  // namespace

TrendPlot::TrendPlot(QWidget* parent)
    : QWidget(parent),
      copy_(operation::TrendSeriesInfo()),
      plot_(new QCustomPlot(this)),
      readOut_(new QLabel(this)) {
  // The plot gets stretch 1, so the read-out keeps just the height of its text.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(plot_, 1);
  column->addWidget(readOut_);
  plot_->setObjectName(QStringLiteral("TrendCanvas"));
  plot_->setMinimumSize(480, 300);
  readOut_->setObjectName(QStringLiteral("TrendReadOut"));
  readOut_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont fixed = readOut_->font();
  // The style hint makes Qt pick a monospaced fallback where this family is missing, so the
  // read-out's digits take equal widths.
  fixed.setFamily(QStringLiteral("DejaVu Sans Mono"));
  fixed.setStyleHint(QFont::Monospace);
  readOut_->setFont(fixed);

  plot_->xAxis->setLabel(QStringLiteral("t [s]"));
  plot_->legend->setVisible(true);
  // The newest samples come in on the right.
  plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
  plot_->legend->setFont(QFont(font().family(), 8));
  plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  // The wheel zooms only the time axis, even though Rebuild also lists the value axes as zoom
  // axes.
  plot_->axisRect()->setRangeZoom(Qt::Horizontal);
  // Gaps are NaN values: the curve breaks there instead of joining over them.
  plot_->setNoAntialiasingOnDrag(true);

  connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
          [this](const QCPRange&) {
            // FollowNewest and Autoscale set settingRange_ around their own range changes. Only
            // the user's drags and zooms reach UserMovedView.
            if (!settingRange_) UserMovedView();
          });
  connect(plot_, &QCustomPlot::mousePress, this, &TrendPlot::MousePressed);
  connect(plot_, &QCustomPlot::mouseRelease, this, &TrendPlot::MouseReleased);
  connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent*) { Autoscale(); });
  // Builds the empty plot, so it shows before any row arrives.
  Rebuild();
}

void TrendPlot::AddRows(const std::vector<std::string>& rows) {
  for (const std::string& row : rows)
    trend::AddRow(copy_, row);
  // The whole batch is drawn, followed and queued for one replot, instead of once per row.
  AppendNew();
  FollowNewest();
  RequestReplot();
}

void TrendPlot::Clear() {
  copy_.Clear();
  // The cursors go with the data, since their times would no longer be in the copy.
  cursors_[0].reset();
  cursors_[1].reset();
  Rebuild();
}

void TrendPlot::SetShown(const std::vector<std::string>& names) {
  // An unchanged choice skips Rebuild, which would drop and recreate every graph.
  if (names == shown_) return;
  shown_ = names;
  Rebuild();
}

void TrendPlot::SetCaptions(const std::vector<std::string>& captions) {
  captions_ = captions;
  NameGraphs();
  RequestReplot();
}

void TrendPlot::NameGraphs() {
  const auto& series = copy_.Series();
  size_t shownIndex = 0;
  for (const auto& [s, graph] : graphs_) {
    // Until the captions of this choice arrive, the history's own name and unit.
    const std::string name = shownIndex < captions_.size() && captions_.size() == graphs_.size()
                                 ? captions_[shownIndex]
                                 : series[s].name + " [" + series[s].unit + "]";
    graph->setName(QString::fromStdString(name));
    ++shownIndex;
  }
}

void TrendPlot::SetSpan(int seconds) {
  // A negative span is clamped to 0, which FollowNewest takes as the whole history.
  spanSeconds_ = std::max(0, seconds);
  // Choosing a span ends a user zoom or pan, so the view jumps back to the newest samples.
  userView_ = false;
  FollowNewest();
  RequestReplot();
  const auto [from, to] = Shown();
  emit ViewMoved(from, to, following_);
}

void TrendPlot::SetFollowing(bool following) {
  if (following == following_) return;
  following_ = following;
  // Resuming drops the user's view, while pausing leaves the range where it is.
  if (following_) userView_ = false;
  FollowNewest();
  RequestReplot();
  const auto [from, to] = Shown();
  emit ViewMoved(from, to, following_);
}

void TrendPlot::Autoscale() {
  userView_ = false;
  if (following_) {
    FollowNewest();
  } else if (!copy_.Empty()) {
    settingRange_ = true;
    plot_->rescaleAxes();
    settingRange_ = false;
  }
  RequestReplot();
  const auto [from, to] = Shown();
  emit ViewMoved(from, to, following_);
}

QCustomPlot& TrendPlot::Plot() const {
  return *plot_;
}

std::pair<double, double> TrendPlot::Shown() const {
  const QCPRange range = plot_->xAxis->range();
  return {range.lower, range.upper};
}

void TrendPlot::Rebuild() {
  // Marks, labels and cursor lines are items too, so their stored pointers are cleared below.
  plot_->clearGraphs();
  plot_->clearItems();
  graphs_.clear();
  markLines_.clear();
  markLabels_.clear();
  cursorLines_[0] = cursorLines_[1] = nullptr;
  QCPAxisRect* rect = plot_->axisRect();
  // Removes the extra left axes of the previous build. The default yAxis is kept and reused for
  // the first unit.
  for (QCPAxis* axis : rect->axes(QCPAxis::atLeft)) {
    if (axis != plot_->yAxis) rect->removeAxis(axis);
  }

  // One y-axis per unit, in the order the units first appear among the shown series.
  std::map<std::string, QCPAxis*> axes;
  const auto& series = copy_.Series();
  for (size_t s = 0; s < series.size(); ++s) {
    if (std::find(shown_.begin(), shown_.end(), series[s].name) == shown_.end()) continue;
    // operator[] creates a null entry for a new unit. With shown units "A", "rpm", "A", the first
    // unit gets yAxis, "rpm" gets a new axis and the second "A" series reuses the first axis.
    QCPAxis*& axis = axes[series[s].unit];
    if (axis == nullptr) {
      // A size of 1 right after insertion means this is the first unit met.
      axis = axes.size() == 1 ? plot_->yAxis : rect->addAxis(QCPAxis::atLeft);
      axis->setLabel(QString::fromStdString(series[s].unit));
    }
    QCPGraph* graph = plot_->addGraph(plot_->xAxis, axis);
    // One pixel wide: a wider pen makes Qt stroke every point of a long history (seconds per
    // frame over 150 000 samples), where a thin one lets QCustomPlot draw a few per pixel.
    graph->setPen(QPen(kSeriesColors[s % std::size(kSeriesColors)], 1));
    // Keyed and coloured by history index, not shown index, so a series keeps its colour whichever
    // others are shown. Series 11 reuses the first of the 11 colours.
    graphs_[s] = graph;
  }
  // Hidden when series are chosen but none of them is in the history yet, and shown when nothing
  // is chosen.
  plot_->yAxis->setVisible(!axes.empty() || shown_.empty());
  if (axes.empty()) plot_->yAxis->setLabel({});
  QList<QCPAxis*> valueAxes;
  for (const auto& [unit, axis] : axes)
    valueAxes.append(axis);
  rect->setRangeDragAxes({plot_->xAxis}, valueAxes);
  rect->setRangeZoomAxes({plot_->xAxis}, valueAxes);
  rect->setRangeDrag(Qt::Horizontal | Qt::Vertical);
  NameGraphs();

  // Moves the counters back by what the copy still holds, so AppendNew draws the whole ring. With
  // 1000 samples made and 300 held, drawnSamples_ becomes 700 and 300 are drawn.
  drawnSamples_ = copy_.SamplesMade() - copy_.Size();
  drawnMarks_ = copy_.MarksMade() - copy_.Marks().size();
  AppendNew();
  ShowMarks();
  for (int which = 0; which < 2; ++which) {
    // The cursor lines were removed with the items, so they are put back at their stored times.
    if (cursors_[which]) SetCursor(which, *cursors_[which]);
  }
  FollowNewest();
  ShowReadOut();
  RequestReplot();
}

void TrendPlot::AppendNew() {
  const size_t size = copy_.Size();
  // Capped at the ring's size. If 500 samples came since the last draw but the ring holds 300,
  // only the 300 held are added.
  const auto fresh =
      static_cast<size_t>(std::min<uint64_t>(copy_.SamplesMade() - drawnSamples_, size));
  drawnSamples_ = copy_.SamplesMade();
  if (fresh > 0) {
    for (const auto& [series, graph] : graphs_) {
      QVector<QCPGraphData> points;
      points.reserve(static_cast<qsizetype>(fresh));
      for (size_t i = size - fresh; i < size; ++i)
        points.append(QCPGraphData(copy_.TimeAt(i), copy_.ValueAt(i, series)));
      // true tells QCustomPlot the points are already sorted by time, so it skips sorting.
      graph->data()->add(points, true);
      // What the copy's ring dropped goes from the curve too.
      graph->data()->removeBefore(copy_.TimeAt(0));
    }
  }
  // Any new mark redraws all mark lines and labels.
  if (copy_.MarksMade() != drawnMarks_) ShowMarks();
}

void TrendPlot::ShowMarks() {
  for (QCPItemStraightLine* line : markLines_)
    plot_->removeItem(line);
  for (QCPItemText* label : markLabels_)
    plot_->removeItem(label);
  markLines_.clear();
  markLabels_.clear();
  drawnMarks_ = copy_.MarksMade();
  QPen pen(Qt::darkGray, 1, Qt::DashLine);
  QFont small(font().family(), 7);
  for (const trend::TrendMark& mark : copy_.Marks()) {
    QCPItemStraightLine* line = VerticalLine(*plot_, mark.seconds, pen);
    line->setObjectName(EventName(mark.event));
    markLines_.push_back(line);
    if (mark.label.empty()) continue;
    // Down the line from the top, on its left, so that marks close in time stay apart.
    auto* label = new QCPItemText(plot_);
    label->position->setAxes(plot_->xAxis, plot_->yAxis);
    label->position->setTypeX(QCPItemPosition::ptPlotCoords);
    label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
    // Ratio 0 is the axis rect's top. With right and bottom alignment and a -90° rotation, the
    // text runs down from the top on the line's left.
    label->position->setCoords(mark.seconds, 0);
    label->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
    label->setRotation(-90);
    label->setFont(small);
    label->setColor(Qt::darkGray);
    label->setClipToAxisRect(true);
    label->setSelectable(false);
    const QString text = QString::fromStdString(mark.label);
    // A 45-character label shows its first 39 characters plus an ellipsis, 40 in all.
    label->setText(text.size() > kMarkLabelCharacters
                       ? text.left(kMarkLabelCharacters - 1) + QChar(0x2026)
                       : text);
    markLabels_.push_back(label);
  }
}

void TrendPlot::SetCursor(int which, double seconds) {
  if (which < 0 || which > 1) return;
  // A cursor stands on a sample: it reads what the drive answered, never a value in between.
  if (const auto nearest = copy_.Nearest(seconds)) seconds = copy_.TimeAt(*nearest);
  cursors_[which] = seconds;
  // The old line is removed first, so each cursor has one line.
  if (cursorLines_[which] != nullptr) plot_->removeItem(cursorLines_[which]);
  const QColor color = which == 0 ? QColor(0x00, 0x80, 0x00) : QColor(0xc0, 0x00, 0xc0);
  cursorLines_[which] = VerticalLine(*plot_, seconds, QPen(color, 1));
  ShowReadOut();
  RequestReplot();
}

void TrendPlot::FollowNewest() {
  // Does nothing while paused, while the user's view holds, or with no data.
  if (!following_ || userView_ || copy_.Empty()) return;
  const double newest = copy_.TimeAt(copy_.Size() - 1);
  // With the newest sample at 125 s and a 60 s span, the range is 65 to 125. With span 0 it starts
  // at the oldest sample.
  const double from = spanSeconds_ > 0 ? newest - spanSeconds_ : copy_.TimeAt(0);
  settingRange_ = true;
  // The upper end stays at least 1 ms above the lower, so a single sample still gives a usable
  // range.
  plot_->xAxis->setRange(from, std::max(newest, from + 1e-3));
  // Each unit's axis spans what its curves show in that time range, with a margin, so no curve
  // is clipped nor drawn on the frame.
  std::map<QCPAxis*, QCPRange> spans;
  for (const auto& [series, graph] : graphs_) {
    bool found = false;
    const QCPRange range = graph->getValueRange(found, QCP::sdBoth, plot_->xAxis->range());
    // A graph with no point in the shown time range leaves its axis untouched.
    if (!found) continue;
    auto [entry, first] = spans.try_emplace(graph->valueAxis(), range);
    // Graphs sharing a unit's axis widen one common span.
    if (!first) entry->second.expand(range);
  }
  for (auto& [axis, span] : spans) {
    // A span of 10 to 20 gets a 0.5 margin, giving 9.5 to 20.5. A flat curve gets ±1 so the axis
    // does not collapse.
    const double margin = span.size() > 0 ? span.size() * kValueMargin : 1.0;
    axis->setRange(span.lower - margin, span.upper + margin);
  }
  settingRange_ = false;
}

void TrendPlot::RequestReplot() {
  // The history reaches the plot every tick whether or not its window is open; drawing it for
  // no one would cost the window's thread more than everything else it does while polling.
  if (!isVisible()) {
    replotWhenShown_ = true;
    return;
  }
  // Queued replots made in the same pass of the event loop are drawn once.
  plot_->replot(QCustomPlot::rpQueuedReplot);
}

void TrendPlot::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (replotWhenShown_) {
    replotWhenShown_ = false;
    // Catches up with every replot skipped while hidden in one drawing.
    plot_->replot(QCustomPlot::rpQueuedReplot);
  }
}

void TrendPlot::ShowReadOut() {
  QStringList lines;
  std::optional<size_t> at[2];
  const auto& series = copy_.Series();
  for (int which = 0; which < 2; ++which) {
    if (!cursors_[which]) continue;
    // Reads the sample nearest the stored time, which can change as the ring drops old samples.
    at[which] = copy_.Nearest(*cursors_[which]);
    if (!at[which]) continue;
    QString line = QStringLiteral("%1  t=%2 s")
                       .arg(which == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                            Number(copy_.TimeAt(*at[which])));
    for (const auto& [s, graph] : graphs_)
      line += QStringLiteral("  %1=%2").arg(QString::fromStdString(series[s].name),
                                            Number(copy_.ValueAt(*at[which], s)));
    lines.append(line);
  }
  // The difference line needs both cursors on a sample. It is B minus A, so A at 2 s and B at 5 s
  // give dt=3.
  if (at[0] && at[1]) {
    QString line =
        QStringLiteral("B-A  dt=%1 s").arg(Number(copy_.TimeAt(*at[1]) - copy_.TimeAt(*at[0])));
    for (const auto& [s, graph] : graphs_)
      line += QStringLiteral("  %1=%2").arg(
          QString::fromStdString(series[s].name),
          Number(copy_.ValueAt(*at[1], s) - copy_.ValueAt(*at[0], s)));
    lines.append(line);
  }
  readOut_->setText(lines.join(QLatin1Char('\n')));
}

void TrendPlot::UserMovedView() {
  userView_ = true;
  const auto [from, to] = Shown();
  // Reports not following without changing following_, so SetFollowing(true) still acts later.
  emit ViewMoved(from, to, false);
}

void TrendPlot::MousePressed(QMouseEvent* event) {
  pressedAt_ = event->position().toPoint();
  const bool box = event->modifiers().testFlag(Qt::ShiftModifier);
  // Shift at the press turns the drag into a box zoom. Otherwise there is no selection rect, so
  // dragging pans.
  plot_->setSelectionRectMode(box ? QCP::srmZoom : QCP::srmNone);
}

void TrendPlot::MouseReleased(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // A longer move was a drag or a pan, not a click.
  if ((at - pressedAt_).manhattanLength() > kClickSlopPixels) return;
  // A Shift release ends a box zoom.
  if (event->modifiers().testFlag(Qt::ShiftModifier)) return;
  const double seconds = plot_->xAxis->pixelToCoord(at.x());
  // A left click near a mark shows its event instead of moving cursor A.
  if (event->button() == Qt::LeftButton && ShowMarkAt(at.x(), event->globalPosition().toPoint()))
    return;
  if (event->button() == Qt::LeftButton) SetCursor(0, seconds);
  if (event->button() == Qt::RightButton) SetCursor(1, seconds);
}

bool TrendPlot::ShowMarkAt(int x, const QPoint& globalAt) {
  const trend::TrendMark* nearest = nullptr;
  // Starts just past the reach, so only marks less than 5 px away count. The closest wins, and on
  // a tie the first in Marks().
  double nearestPixels = kMarkReachPixels + 1;
  for (const trend::TrendMark& mark : copy_.Marks()) {
    const double pixels = std::abs(plot_->xAxis->coordToPixel(mark.seconds) - x);
    if (pixels < nearestPixels) {
      nearest = &mark;
      nearestPixels = pixels;
    }
  }
  if (nearest == nullptr) return false;
  const QString what =
      nearest->label.empty() ? EventName(nearest->event) : QString::fromStdString(nearest->label);
  // The time has 3 decimals, so 12.5 shows as "t = 12.500 s" followed by the event.
  shownMark_ = QStringLiteral("t = %1 s  %2").arg(QString::number(nearest->seconds, 'f', 3), what);
  QToolTip::showText(globalAt, shownMark_, plot_);
  return true;
}

bool TrendPlot::SavePng(const std::string& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The PNG is encoded in memory first, so a failed encoding writes nothing.
  if (!plot_->toPixmap().save(&buffer, "PNG")) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  return platform::SaveFileSafely(path, std::span(data, static_cast<size_t>(bytes.size())));
}

}  // namespace kv8::gui
