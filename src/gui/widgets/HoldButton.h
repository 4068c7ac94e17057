#pragma once

#include <QToolButton>

namespace kv8::gui {

// A speed button: it reports the mouse button going down and coming up, which the jog, stop and
// alarm-reset commands act on while the button is held. It never takes the keyboard focus.
//
// A dead-man switch: the hold lasts exactly as long as the button shows pressed. It ends when the
// pointer leaves the button while held (coming back does not press it again: that takes a new
// press), when the window loses the focus, and when the button is disabled or hidden; in all
// these the mouse's own release may never reach the button, so it reports one itself.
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
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool held_ = false;
};

}  // namespace kv8::gui
