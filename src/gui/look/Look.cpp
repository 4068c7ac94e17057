#include "gui/look/Look.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>

namespace kv8::gui {
namespace {

// The program's icon, drawn like the installed one (share/icons/.../kv8-tool.svg): a motor
// face with its shaft mark and two lamps.
QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    QLinearGradient face(0, 0, 0, 64);
    face.setColorAt(0, QColor(0x3A, 0x78, 0xC4));
    face.setColorAt(1, QColor(0x1C, 0x48, 0x80));
    painter.setPen(QPen(QColor(0x12, 0x33, 0x5C), 2));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(3, 3, 58, 58), 10, 10);
    painter.setBrush(QColor(0xE4, 0xE9, 0xEF));
    painter.drawEllipse(QPointF(32, 27), 15, 15);
    painter.setBrush(QColor(0x12, 0x33, 0x5C));
    painter.drawEllipse(QPointF(32, 27), 4, 4);
    painter.setPen(QPen(QColor(0x12, 0x33, 0x5C), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(32, 27), QPointF(42, 19));
    painter.setPen(QPen(QColor(0x0B, 0x5D, 0x0B), 1));
    painter.setBrush(QColor(0x00, 0xFF, 0x00));
    painter.drawEllipse(QPointF(16, 50), 4, 4);
    painter.setBrush(QColor(0xFF, 0xFF, 0x00));
    painter.drawEllipse(QPointF(28, 50), 4, 4);
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

void ApplyLook(QApplication& application) {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  // The windows are laid out for the designer's 11-pixel Tahoma; DejaVu Sans at 8 points has
  // about its size.
  font.setPointSizeF(8);
  QApplication::setFont(font);
  QApplication::setApplicationName(QStringLiteral("kv8-tool"));
  // Ties the windows to the installed desktop entry (its name and icon) where the desktop asks.
  QGuiApplication::setDesktopFileName(QStringLiteral("kv8-tool"));
  QApplication::setWindowIcon(ApplicationIcon());
  application.setQuitOnLastWindowClosed(true);
}

}  // namespace kv8::gui
