/*
 * Installs Qt's Italian qtbase translator while the log window's title is in Italian, and removes
 * it while the title is in English. Follow loads the translator once, then calls Apply now and on
 * every later title change. Apply finds the log window's row in the window title catalogue and
 * compares the title with its two texts. loaded_ records whether the load worked, and installed_
 * whether the translator is in place now.
 */
#include "gui/look/DialogLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "ui/CaptionCatalogue.h"

namespace kv8::gui {
namespace {

constexpr std::string_view kLogWindow = "Form2";

}  // namespace

DialogLanguage::~DialogLanguage() {
  // Removing it here keeps the application from holding a pointer to italian_ after italian_ is
  // destroyed.
  if (installed_) QCoreApplication::removeTranslator(&italian_);
}

void DialogLanguage::Follow(QWidget& logWindow) {
  // Without Qt's translations installed the dialogs stay in English; the tool works all the same.
  loaded_ = italian_.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  // Using this as the context object ends the connection when this object is destroyed.
  QObject::connect(&logWindow, &QWidget::windowTitleChanged, this,
                   [this](const QString& title) { Apply(title); });
  Apply(logWindow.windowTitle());
}

void DialogLanguage::Apply(const QString& title) {
  for (const ui::CaptionRow& row : ui::WindowTitleCatalogue()) {
    if (row.control != kLogWindow) continue;
    const QByteArray text = title.toUtf8();
    const std::string_view shown(text.constData(), static_cast<size_t>(text.size()));
    // A title that matches neither text leaves the translator as it is.
    if (shown != row.italian && shown != row.english) return;  // not set by the language yet
    const bool italian = shown == row.italian;
    if (italian && loaded_ && !installed_) {
      // installed_ takes the call's result, so a failed install is tried again on the next Italian
      // title.
      installed_ = QCoreApplication::installTranslator(&italian_);
    } else if (!italian && installed_) {
      QCoreApplication::removeTranslator(&italian_);
      installed_ = false;
    }
  }
}

}  // namespace kv8::gui
