/*
 * A collapsible navigation header drawn as a custom-painted button. SetCollapsed and SetSelected
 * only store state and repaint, and hover is tracked from enter and leave events. paintEvent draws
 * the gradient bar, the arrow and the elided caption from those three flags and the enabled state.
 * The header takes no focus and stretches horizontally at a fixed height.
 */
#include "gui/widgets/CategoryHeader.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kv8::gui {
namespace {

// Width reserved after the left padding for the arrow, before the caption begins.
constexpr int kArrowAreaPx = 22;
constexpr int kPaddingPx = 8;

}  // namespace

CategoryHeader::CategoryHeader(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
}

void CategoryHeader::SetCollapsed(bool collapsed) {
  // Unchanged values return early, so they trigger no repaint.
  if (collapsed == collapsed_) return;
  collapsed_ = collapsed;
  update();
}

void CategoryHeader::SetSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  update();
}

QSize CategoryHeader::sizeHint() const {
  const QFontMetrics metrics(font());
  // Arrow area, caption and padding on both sides; for a 100 px caption and 16 px text height,
  // 22+100+16 by 16+16+2, which is 138 by 34.
  return {kArrowAreaPx + metrics.horizontalAdvance(text()) + 2 * kPaddingPx,
          metrics.height() + 2 * kPaddingPx + 2};
}

QSize CategoryHeader::minimumSizeHint() const {
  // The caption is left out of the minimum (22+32 = 54 px wide) because paintEvent elides it to
  // fit.
  return {kArrowAreaPx + 4 * kPaddingPx, sizeHint().height()};
}

void CategoryHeader::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void CategoryHeader::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void CategoryHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1-pixel outline on pixel centres, so the antialiased border
  // stays crisp.
  const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool expanded = !collapsed_;
  const bool usable = isEnabled();

  // The highlight shows the panel that is shown; a header its gate refused stays plain.
  QColor top = selected_ ? QColor(0x3A, 0x78, 0xC4) : QColor(0xF4, 0xF6, 0xF8);
  QColor bottom = selected_ ? QColor(0x25, 0x5A, 0x9E) : QColor(0xDD, 0xE2, 0xE8);
  // Hover lightens the bar only on an enabled header; lighter(106) makes it 6% brighter.
  if (hovered_ && usable) {
    top = top.lighter(106);
    bottom = bottom.lighter(106);
  }
  QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  painter.setBrush(fill);
  painter.setPen(QPen(selected_ ? QColor(0x1C, 0x48, 0x80) : QColor(0xA8, 0xB0, 0xBA), 1));
  painter.drawRoundedRect(bar, 3, 3);

  // The disabled state wins over the selected one.
  const QColor ink = !usable     ? QColor(0x90, 0x90, 0x90)
                     : selected_ ? Qt::white
                                 : QColor(0x20, 0x28, 0x34);
  // The tip sits 15 px from the left, centred vertically. Expanded, the triangle points down (base
  // at -3, apex at +3); collapsed, it points right (apex at +4).
  const QPointF tip(kPaddingPx + 7, bar.center().y());
  QPainterPath arrow;
  if (expanded) {
    arrow.moveTo(tip + QPointF(-5, -3));
    arrow.lineTo(tip + QPointF(5, -3));
    arrow.lineTo(tip + QPointF(0, 3));
  } else {
    arrow.moveTo(tip + QPointF(-2, -5));
    arrow.lineTo(tip + QPointF(4, 0));
    arrow.lineTo(tip + QPointF(-2, 5));
  }
  arrow.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPath(arrow);

  painter.setPen(ink);
  // The caption starts after the padding and the arrow area. It is elided to that width, so a long
  // caption ends in an ellipsis instead of running under the edge.
  const QRectF textArea = bar.adjusted(kPaddingPx + kArrowAreaPx, 0, -kPaddingPx, 0);
  painter.drawText(
      textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
      painter.fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(textArea.width())));
}

}  // namespace kv8::gui
