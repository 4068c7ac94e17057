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

void HoldButton::mouseReleaseEvent(QMouseEvent* event) {
  QToolButton::mouseReleaseEvent(event);
  // The button grabs the mouse while pressed, so the release arrives here wherever it happens.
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
