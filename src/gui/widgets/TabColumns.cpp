/*
 * Takes over a label's painting through an event filter. The filter is a child of the label and
 * draws the label's text itself, with tab stops every columnWidth pixels.
 */
#include "gui/widgets/TabColumns.h"

#include <QEvent>
#include <QPainter>
#include <QTextOption>

namespace kv8::gui {

TabColumns::TabColumns(QLabel* label, qreal columnWidth)
    : QObject(label), label_(label), columnWidth_(columnWidth) {
  label->installEventFilter(this);
}

bool TabColumns::eventFilter(QObject* watched, QEvent* event) {
  if (watched != label_ || event->type() != QEvent::Paint) return false;
  QPainter painter(label_);
  painter.setFont(label_->font());
  // Uses the Disabled colour group while the label is disabled, as the label itself would.
  painter.setPen(label_->palette().color(
      label_->isEnabled() ? QPalette::Active : QPalette::Disabled, label_->foregroundRole()));
  QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(columnWidth_);
  painter.drawText(QRectF(label_->contentsRect()), label_->text(), option);
  // Returning true consumes the paint event, so QLabel's own drawing never runs over this text.
  return true;
}

}  // namespace kv8::gui
