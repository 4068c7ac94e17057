/*
 * Draws a fixed-size round lamp for a forms::Color. The widget repaints only when SetColor gets a
 * different colour. paintEvent centres a 16 px circle and shades it with a gradient of the colour
 * from PaintedColor, or draws it flat grey when that gives no colour.
 */
#include "gui/widgets/Lamp.h"

#include <QPainter>
#include <QRadialGradient>

#include "gui/look/ModelColors.h"

namespace kv8::gui {
namespace {

constexpr int kDiameterPx = 16;

}  // namespace

Lamp::Lamp(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Lamp::SetColor(forms::Color color) {
  if (color == color_) return;
  color_ = color;
  update();
}

QSize Lamp::sizeHint() const {
  // Two pixels more than the circle, so the 1 px outline is not clipped at the widget's edge.
  return {kDiameterPx + 2, kDiameterPx + 2};
}

void Lamp::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF circle(
      QPointF(width() / 2.0 - kDiameterPx / 2.0, height() / 2.0 - kDiameterPx / 2.0),
      QSizeF(kDiameterPx, kDiameterPx));
  const std::optional<QColor> lit = PaintedColor(color_);
  if (lit) {
    // A lit lamp: the colour itself, with a highlight so that lime and yellow stay apart from a
    // white background.
    QRadialGradient glow(circle.center() - QPointF(3, 3), kDiameterPx * 0.75);
    // The gradient's centre is 3 px up and left of the circle's, with a radius of 12 px (16 ×
    // 0.75). It runs from lighter at the centre to darker at the rim.
    glow.setColorAt(0, lit->lighter(160));
    glow.setColorAt(0.5, *lit);
    glow.setColorAt(1, lit->darker(130));
    painter.setBrush(glow);
    painter.setPen(QPen(lit->darker(220), 1));
  } else {
    painter.setBrush(QColor(0xC4, 0xC4, 0xC4));
    painter.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
  }
  // Inset by half the pen's width, so the 1 px outline falls inside the 16 px square.
  painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace kv8::gui
