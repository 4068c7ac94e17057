#pragma once

#include <QLabel>
#include <QObject>

namespace kv8::gui {

// Draws a label's tab-separated text with tab stops every `columnWidth` pixels, so that labels
// given the same width show each field under the field above it whatever the fields' widths. A
// plain label puts its tabs where its own text happens to lead them.
class TabColumns final : public QObject {
 public:
  // Owned by the label.
  TabColumns(QLabel* label, qreal columnWidth);

  qreal ColumnWidth() const { return columnWidth_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* label_;
  qreal columnWidth_;
};

}  // namespace kv8::gui
