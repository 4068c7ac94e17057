#pragma once

#include <QAbstractButton>

namespace kv8::gui {

// A header of the navigation column: a bar with its caption and an arrow that shows whether it
// is collapsed (pointing right) or expanded (pointing down); the bar is highlighted only while
// its panel is the one shown. Clicking it asks to toggle it; the header shows what the model
// then says.
class CategoryHeader final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CategoryHeader(QWidget* parent = nullptr);

  void SetCollapsed(bool collapsed);
  bool Collapsed() const { return collapsed_; }
  void SetSelected(bool selected);
  bool Selected() const { return selected_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool collapsed_ = true;
  bool selected_ = false;
  bool hovered_ = false;
};

}  // namespace kv8::gui
