#pragma once

#include <QWidget>

#include "forms/Color.h"

namespace kv8::gui {

// A round indicator lamp: lit in the colour the logic paints, grey and flat when off.
class Lamp final : public QWidget {
  Q_OBJECT

 public:
  explicit Lamp(QWidget* parent = nullptr);

  void SetColor(forms::Color color);
  forms::Color LampColor() const { return color_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  forms::Color color_ = forms::Color::None;
};

}  // namespace kv8::gui
