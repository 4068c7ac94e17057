#pragma once

#include <QToolButton>

namespace kv8::gui {

// A speed button: it reports the mouse button going down and coming up, which the jog, stop and
// alarm-reset commands act on while the button is held. It never takes the keyboard focus.
//
// A hold must always end: when the window loses the focus, or the button is disabled or hidden
// while held, the release never reaches the button, so it reports one itself.
class HoldButton final : public QToolButton {
  Q_OBJECT

 public:
  explicit HoldButton(QWidget* parent = nullptr);

  bool Held() const { return held_; }
  // Ends a hold the mouse can no longer end; nothing when not held.
  void Release(bool over = false);

 signals:
  void MouseDown();
  // `over`: released over the button (a click), not elsewhere or by losing the hold.
  void MouseUp(bool over);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool held_ = false;
};

}  // namespace kv8::gui
