/*
 * Turns the colours the logic paints into Qt colours, and applies them to a widget's background
 * role. PaintedColor looks the colour up in a short table and returns nullopt for any colour not
 * in it. ShowBackground then uses either that colour or the application palette's colour for the
 * role.
 */
#include "gui/look/ModelColors.h"

namespace kv8::gui {
namespace {

struct ColorRow {
  forms::Color color;
  QRgb rgb;
};

// The pure colours of the original palette: lime 00FF00, yellow FFFF00, red FF0000, green 008000.
constexpr ColorRow kPainted[] = {
    {forms::Color::Lime, 0x00FF00},
    {forms::Color::Yellow, 0xFFFF00},
    {forms::Color::Red, 0xFF0000},
    {forms::Color::Green, 0x008000},
};

}  // namespace

std::optional<QColor> PaintedColor(forms::Color color) {
  for (const ColorRow& row : kPainted) {
    if (row.color == color) return QColor::fromRgb(row.rgb);
  }
  return std::nullopt;
}

}  // namespace kv8::gui

#include <QApplication>
#include <QWidget>

namespace kv8::gui {

void ShowBackground(QWidget& widget, QPalette::ColorRole role, forms::Color color) {
  const std::optional<QColor> painted = PaintedColor(color);
  QPalette palette = widget.palette();
  palette.setColor(role, painted ? *painted : QApplication::palette(&widget).color(role));
  widget.setPalette(palette);
  // Auto-fill stays on only while a painted colour is shown, so a nullopt colour lets the style
  // draw the window background again.
  if (role == QPalette::Window) widget.setAutoFillBackground(painted.has_value());
}

}  // namespace kv8::gui
