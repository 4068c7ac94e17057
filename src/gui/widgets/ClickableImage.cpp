/*
 * A centred label that emits Clicked only when a left press and a left release both happen and the
 * release lands inside it; pressed_ carries the press to the release.
 */
#include "gui/widgets/ClickableImage.h"

#include <QMouseEvent>

namespace kv8::gui {

ClickableImage::ClickableImage(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setAlignment(Qt::AlignCenter);
}

void ClickableImage::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // The flag is reset on every release, so a stray release never counts.
  pressed_ = false;
  event->accept();
  if (click) emit Clicked();
}

}  // namespace kv8::gui
