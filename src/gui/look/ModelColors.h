#pragma once

#include <QColor>
#include <optional>

#include "forms/Color.h"

namespace kv8::gui {

// The colour the logic painted: a lamp's brush, or the background of a label or an entry field.
// nullopt for the system colours and for no brush: a lamp then shows as off, a label or field
// keeps the style's own background.
std::optional<QColor> PaintedColor(forms::Color color);

}  // namespace kv8::gui

#include <QPalette>

class QWidget;

namespace kv8::gui {

// Paints the widget's background role in the logic's colour, or gives it back the application's
// colour for that role.
void ShowBackground(QWidget& widget, QPalette::ColorRole role, forms::Color color);

}  // namespace kv8::gui
