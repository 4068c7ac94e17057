/*
 * Shows a list of text lines as a read-only table: the first line's cells become the column titles
 * and each later line becomes one row. The table is rebuilt from scratch every time Lines arrives.
 */
#include "gui/views/GridView.h"

#include <QHeaderView>

#include "forms/GridRows.h"

namespace kv8::gui {
namespace {

QStringList Cells(const QString& line) {
  return line.split(QLatin1Char(forms::kGridCellSeparator));
}

}  // namespace

GridView::GridView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  widget_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  widget_->setSelectionBehavior(QAbstractItemView::SelectRows);
  widget_->verticalHeader()->setVisible(false);
  widget_->setAlternatingRowColors(true);
  // Columns fit their contents, and the last one takes any remaining width.
  widget_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  widget_->horizontalHeader()->setStretchLastSection(true);
}

void GridView::Render(forms::Property property, const forms::PropertyValue& value) {
  if (property == forms::Property::Lines) {
    ShowRows(AsList(value));
    return;
  }
  ControlView::Render(property, value);
}

void GridView::ShowRows(const QStringList& lines) {
  const QStringList titles = lines.isEmpty() ? QStringList() : Cells(lines.front());
  widget_->clear();
  // The titles fix the column count: an empty list gives no columns and no rows, and a list
  // holding only the title line gives titles with zero rows.
  widget_->setColumnCount(static_cast<int>(titles.size()));
  widget_->setHorizontalHeaderLabels(titles);
  widget_->setRowCount(lines.isEmpty() ? 0 : static_cast<int>(lines.size() - 1));
  for (qsizetype row = 1; row < lines.size(); ++row) {
    const QStringList cells = Cells(lines[row]);
    // Cells beyond the titles are dropped and missing ones stay empty: with three titles, a line
    // of four cells shows three, and a line of one cell leaves two blank.
    for (qsizetype column = 0; column < cells.size() && column < titles.size(); ++column) {
      widget_->setItem(static_cast<int>(row - 1), static_cast<int>(column),
                       new QTableWidgetItem(cells[column]));
    }
  }
}

}  // namespace kv8::gui
