#pragma once

#include <QObject>
#include <QWidget>

namespace kv8::gui {

// Shows or hides a widget of the front end's own (a caption bound to no control) whenever a
// control's widget is shown or hidden: the "." between the version numbers goes with them.
class VisibilityFollower : public QObject {
 public:
  // Lives as long as `leader`; `follower` takes the leader's visibility now and from then on.
  static void Follow(QWidget& leader, QWidget& follower);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  VisibilityFollower(QWidget& leader, QWidget& follower);

  QWidget& follower_;
};

}  // namespace kv8::gui
