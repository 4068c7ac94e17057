#include "gui/widgets/HoldButton.h"

#include <QMouseEvent>

namespace kv8::gui {

HoldButton::HoldButton(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setAutoRaise(false);
}

void HoldButton::Release(bool over) {
  if (!held_) return;
  held_ = false;
  setDown(false);
  emit MouseUp(over);
}

void HoldButton::mousePressEvent(QMouseEvent* event) {
  QToolButton::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || held_) return;
  held_ = true;
  emit MouseDown();
}

void HoldButton::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) {
    QToolButton::mouseMoveEvent(event);
    return;
  }
  if (held_ && !hitButton(event->position().toPoint())) Release();
  // Once the hold has ended, the rest of this press is ignored: the button neither draws pressed
  // again nor clicks when the pointer returns.
  if (!held_) {
    event->accept();
    return;
  }
  QToolButton::mouseMoveEvent(event);
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event) {
  // The button grabs the mouse while pressed, so the release arrives here wherever it happens.
  if (event->button() == Qt::LeftButton && !held_) {
    // A press whose hold already ended: no click.
    setDown(false);
    event->accept();
    return;
  }
  QToolButton::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  Release(rect().contains(event->position().toPoint()));
}

bool HoldButton::event(QEvent* event) {
  // The window passes its deactivation down to its children.
  if (event->type() == QEvent::WindowDeactivate) Release();
  return QToolButton::event(event);
}

void HoldButton::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange && !isEnabled()) Release();
}

void HoldButton::hideEvent(QHideEvent* event) {
  QToolButton::hideEvent(event);
  Release();
}

}  // namespace kv8::gui
