/*
 * Builds the Qt layouts of one window from its form and views. Take hands out a control's widget
 * and marks it placed; Grid, Column and Line install a layout on a container's child area; Make
 * turns each Cell into a widget or a nested line. A window's arrangement runs first and
 * PlaceRemaining after it, since the latter appends every view still unmarked to its parent's
 * layout. The free helpers set fonts, read-out frames and hidden-size rules on single widgets.
 */
#include "gui/layouts/LayoutKit.h"

#include <QFontDatabase>

namespace kv8::gui {
namespace {

// Read-outs are as wide as this at least, so that they keep their width while the values change;
// a wider value widens its read-out.
const QString kUsualWidestValue = QStringLiteral("-9999999");
// Left and right inner margin of a read-out, in pixels; it enters the minimum width twice.
constexpr int kReadOutPaddingPx = 5;

}  // namespace

// The factories fill kind, text, span, group and widest in that order; text and widest are views,
// so the strings they point to must outlive the cell.
Cell C(std::string_view name, int span) {
  return {Cell::Kind::Control, name, span, {}, {}};
}

Cell V(std::string_view name, int span, std::string_view widest) {
  return {Cell::Kind::Value, name, span, {}, widest};
}

Cell T(std::string_view caption, int span) {
  return {Cell::Kind::Caption, caption, span, {}, {}};
}

Cell Gap(int span) {
  return {Cell::Kind::Gap, {}, span, {}, {}};
}

Cell Group(std::vector<Cell> cells, int span) {
  return {Cell::Kind::Group, {}, span, std::move(cells), {}};
}

// Passes the length explicitly, so the view needs no terminating zero.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

LayoutKit::LayoutKit(ViewSet& views, const forms::Form& form) : views_(views), form_(form) {}

// An unknown name or a view without a widget marks nothing and gives nullptr, and callers then
// skip the control.
QWidget* LayoutKit::Take(std::string_view name) {
  ControlView* view = views_.Find(form_.Name(), name);
  if (view == nullptr || view->Widget() == nullptr) return nullptr;
  view->MarkPlaced();
  return view->Widget();
}

// Unlike Take, this leaves the container unmarked; a nullptr here makes Grid, Column and Line
// return nullptr.
QWidget* LayoutKit::Area(std::string_view container) const {
  ControlView* view = views_.Find(form_.Name(), container);
  return view != nullptr ? view->ChildArea() : nullptr;
}

// Parented to the area so Qt deletes it with the area; plain text shows a caption exactly as
// written.
QLabel* LayoutKit::Caption(QWidget* area, std::string_view text) const {
  auto* label = new QLabel(Text(text), area);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// group is reset first and only a Group cell sets it, returning nullptr then, so a caller gets a
// widget or a layout, never both; a Gap or an unknown name gives neither.
QWidget* LayoutKit::Make(const Cell& cell, QWidget* area, QLayout*& group) {
  group = nullptr;
  switch (cell.kind) {
    case Cell::Kind::Control:
      return Take(cell.text);
    case Cell::Kind::Value: {
      QWidget* widget = Take(cell.text);
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        // An empty widest picks the default "-9999999"; a Value cell whose control is not a QLabel
        // is placed without the read-out look.
        MakeReadOut(label, cell.widest.empty() ? kUsualWidestValue : Text(cell.widest));
      }
      return widget;
    }
    case Cell::Kind::Caption:
      return Caption(area, cell.text);
    case Cell::Kind::Group: {
      auto* line = new QHBoxLayout;
      line->setSpacing(kGroupSpacing);
      for (const Cell& part : cell.group) {
        QLayout* nested = nullptr;
        // Each part has its own out parameter, so a nested Group becomes a layout inside this
        // line.
        if (QWidget* widget = Make(part, area, nested)) line->addWidget(widget);
        if (nested != nullptr) line->addLayout(nested);
      }
      // The trailing stretch packs the parts to the left of their cell.
      line->addStretch(1);
      group = line;
      return nullptr;
    }
    case Cell::Kind::Gap:
      break;
  }
  return nullptr;
}

QGridLayout* LayoutKit::Grid(std::string_view container, const std::vector<Row>& rows) {
  QWidget* area = Area(container);
  if (area == nullptr) return nullptr;
  auto* grid = new QGridLayout(area);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);
  // Columns advance by span even when a cell yields nothing, so a Gap or a missing control leaves
  // its columns empty: {C(a), C(b, 2), Gap()} puts a at column 0, b across 1 and 2, nothing at 3.
  int rowIndex = 0;
  for (const Row& row : rows) {
    int column = 0;
    for (const Cell& cell : row) {
      QLayout* group = nullptr;
      if (QWidget* widget = Make(cell, area, group)) {
        grid->addWidget(widget, rowIndex, column, 1, cell.span);
      } else if (group != nullptr) {
        grid->addLayout(group, rowIndex, column, 1, cell.span);
      }
      column += cell.span;
    }
    ++rowIndex;
  }
  return grid;
}

QVBoxLayout* LayoutKit::Column(std::string_view container) {
  QWidget* area = Area(container);
  return area != nullptr ? new QVBoxLayout(area) : nullptr;
}

QHBoxLayout* LayoutKit::Line(std::string_view container) {
  QWidget* area = Area(container);
  return area != nullptr ? new QHBoxLayout(area) : nullptr;
}

// Walks the form's controls in their declared order, so leftovers stack in that order under each
// parent.
void LayoutKit::PlaceRemaining() {
  for (const forms::Control& control : form_.Controls()) {
    ControlView* view = views_.Find(form_.Name(), control.Name());
    if (view == nullptr || view->Placed()) continue;
    QWidget* widget = view->Widget();
    // Windows and dialogs stand on their own; components that are not drawn need no place.
    if (widget == nullptr || widget->isWindow()) continue;
    QWidget* area = widget->parentWidget();
    if (area == nullptr) continue;
    view->MarkPlaced();
    // A parent with no layout gets a column, so the widget has somewhere to go.
    if (area->layout() == nullptr) new QVBoxLayout(area);
    if (auto* grid = qobject_cast<QGridLayout*>(area->layout())) {
      // A new row across every column, at least one: in a three-column grid with rows 0 to 4 the
      // widget lands on row 5, columns 0 to 2.
      grid->addWidget(widget, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    } else if (auto* box = qobject_cast<QBoxLayout*>(area->layout())) {
      box->addWidget(widget);
    } else {
      // Any other layout kind takes it through the generic addWidget.
      area->layout()->addWidget(widget);
    }
  }
}

void MakeTitle(QWidget* widget, int pointSizeDelta) {
  if (widget == nullptr) return;
  QFont font = widget->font();
  font.setBold(true);
  // Adds to the fractional point size: with the default delta of 3 a 9-point font becomes 12.
  font.setPointSizeF(font.pointSizeF() + pointSizeDelta);
  widget->setFont(font);
}

void MakeBold(QWidget* widget) {
  if (widget == nullptr) return;
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
}

void MakeReadOut(QLabel* label, const QString& widest) {
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setLineWidth(1);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Example for the minimum width below: a widest value 50 pixels across with a 1-pixel frame
  // gives 50 + 2 × (5 + 1) + 2 = 64.
  label->setContentsMargins(kReadOutPaddingPx, 1, kReadOutPaddingPx, 1);
  // Room for the widest value between the frame and the padding on both sides, and a pixel
  // more for rounding, so that no digit ever touches the frame.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) +
                         2 * (kReadOutPaddingPx + label->frameWidth()) + 2);
}

void KeepRoomWhenHidden(QWidget* widget) {
  if (widget == nullptr) return;
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

void MakeMonospace(QWidget* widget) {
  if (widget == nullptr) return;
  // The system's fixed-pitch family at the widget's current point size, so the text changes face
  // but not size.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(widget->font().pointSizeF());
  widget->setFont(font);
}

}  // namespace kv8::gui
