#pragma once

#include <QTimer>
#include <QWidget>

namespace kv8::gui {

// Shows that saving is running: a sheet flies from a page of traffic into a folder, over and over,
// while the animation is active; still (the sheet at rest in the folder) otherwise.
class FileCopyAnimation final : public QWidget {
 public:
  explicit FileCopyAnimation(QWidget* parent = nullptr);

  void SetRunning(bool running);
  bool Running() const { return timer_.isActive(); }

  QSize sizeHint() const override { return {80, 28}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer timer_;
  int frame_ = 0;
};

}  // namespace kv8::gui
