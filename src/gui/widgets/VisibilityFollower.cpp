#include "gui/widgets/VisibilityFollower.h"

#include <QEvent>

namespace kv8::gui {

VisibilityFollower::VisibilityFollower(QWidget& leader, QWidget& follower)
    : QObject(&leader), follower_(follower) {
  leader.installEventFilter(this);
  follower_.setVisible(!leader.isHidden());
}

void VisibilityFollower::Follow(QWidget& leader, QWidget& follower) {
  // Owned by the leader, as a child object.
  new VisibilityFollower(leader, follower);
}

bool VisibilityFollower::eventFilter(QObject* watched, QEvent* event) {
  // Sent when the widget itself is shown or hidden, also while its panel is not on screen.
  if (event->type() == QEvent::ShowToParent) follower_.setVisible(true);
  if (event->type() == QEvent::HideToParent) follower_.setVisible(false);
  return QObject::eventFilter(watched, event);
}

}  // namespace kv8::gui
