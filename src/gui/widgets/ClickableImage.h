#pragma once

#include <QLabel>

namespace kv8::gui {

// A picture that reports a click (pressed and released over it), as the platform's image does.
class ClickableImage final : public QLabel {
  Q_OBJECT

 public:
  explicit ClickableImage(QWidget* parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace kv8::gui
