/*
 * Animates a save in progress. A timer advances a frame counter every 60 ms and asks for a
 * repaint. paintEvent draws a page on the left, a folder on the right and a sheet whose place is
 * taken from the frame. SetRunning starts or stops the timer, and stopping parks the frame so the
 * sheet rests over the folder.
 */
#include "gui/widgets/FileCopyAnimation.h"

#include <QPainter>

namespace kv8::gui {
namespace {

constexpr int kFrames = 20;
constexpr int kFrameIntervalMs = 60;

}  // namespace

FileCopyAnimation::FileCopyAnimation(QWidget* parent) : QWidget(parent) {
  timer_.setInterval(kFrameIntervalMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Wraps from 19 back to 0, so the sheet jumps back to the page and flies again.
    frame_ = (frame_ + 1) % kFrames;
    update();
  });
}

void FileCopyAnimation::SetRunning(bool running) {
  // A repeated call with the same state neither restarts the timer nor moves the frame.
  if (running == Running()) return;
  if (running) {
    timer_.start();
  } else {
    timer_.stop();
    // Frame 19 gives t = 1: the sheet sits over the folder's centre with no lift.
    frame_ = kFrames - 1;
  }
  update();
}

void FileCopyAnimation::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colours = palette();
  const int h = height();
  // The source page on the left, the folder on the right.
  const QRectF page(4, h * 0.2, h * 0.5, h * 0.6);
  const QRectF folder(width() - h * 0.8 - 4, h * 0.3, h * 0.8, h * 0.5);
  painter.setPen(colours.color(QPalette::WindowText));
  painter.setBrush(colours.color(QPalette::Base));
  painter.drawRect(page);
  painter.setBrush(QColor(0xE8, 0xC0, 0x50));
  painter.drawRect(folder);

  // The flying sheet follows an arc from the page to the folder.
  const double t = static_cast<double>(frame_) / (kFrames - 1);
  const double x = page.center().x() + t * (folder.center().x() - page.center().x());
  // A parabola that is zero at both ends. With h = 28 at frame 9, t ≈ 0.474 and 4t(1 − t) ≈ 0.997,
  // so the sheet rises about 9.8 px above the page's top.
  const double lift = 4 * t * (1 - t) * h * 0.35;
  const QRectF sheet(x - h * 0.15, page.top() - lift, h * 0.3, h * 0.38);
  painter.setBrush(colours.color(QPalette::Highlight));
  painter.drawRect(sheet);
}

}  // namespace kv8::gui
