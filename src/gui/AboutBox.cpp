#include "gui/AboutBox.h"

#include <QMessageBox>
#include <QPointer>

#include "version/ProgramVersion.h"

namespace kv8::gui {

QString AboutText() {
  return QStringLiteral(
             "KV8 Service Tool\n%1\n\nGNU GPL v3 or later\n\nQt %2 (GNU LGPL v3)\n"
             "QCustomPlot (GNU GPL v3 or later)")
      .arg(QString::fromStdString(version::VersionText()), QString::fromLatin1(qVersion()));
}

void OpenAboutBoxOnClick(QAbstractButton& button, QWidget& owner) {
  QPointer<QAbstractButton> source(&button);
  QObject::connect(&button, &QAbstractButton::clicked, &owner, [source, &owner] {
    auto* box = new QMessageBox(&owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setIcon(QMessageBox::Information);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(source ? source->text() : QString());
    box->setText(AboutText());
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
  });
}

}  // namespace kv8::gui
