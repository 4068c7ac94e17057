#include "gui/Look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace kv8::gui {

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
  QApplication::setApplicationDisplayName(QStringLiteral("KV8 Service Tool"));
  application.setQuitOnLastWindowClosed(true);
}

}  // namespace kv8::gui
