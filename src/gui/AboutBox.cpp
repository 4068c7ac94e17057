#include "gui/AboutBox.h"

#include <QMessageBox>
#include <QPointer>

#include "version/ProgramVersion.h"

namespace kv8::gui {

QString AboutText(const QString& versionLine) {
  // The version line names the program's version beside the caption that looks like one.
  const QString version = QString::fromStdString(version::VersionText());
  const QString line =
      versionLine.contains(QLatin1String("%1")) ? QString(versionLine).arg(version) : version;
  return QStringLiteral(
             "KV8 Service Tool\n%1\n\nGNU GPL v3 or later\n\nQt %2 (GNU LGPL v3)\n"
             "QCustomPlot (GNU GPL v3 or later)")
      .arg(line, QString::fromLatin1(qVersion()));
}

void OpenAboutBoxOnClick(QAbstractButton& button, QWidget& owner, const QLabel* versionLine) {
  QPointer<QAbstractButton> source(&button);
  QPointer<const QLabel> line(versionLine);
  QObject::connect(&button, &QAbstractButton::clicked, &owner, [source, line, &owner] {
    auto* box = new QMessageBox(&owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setIcon(QMessageBox::Information);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(source ? source->text() : QString());
    box->setText(AboutText(line ? line->text() : QString()));
    box->setStandardButtons(QMessageBox::Ok);
    // Not modal: a close of the main window must not wait for it.
    box->setWindowModality(Qt::NonModal);
    box->show();
  });
}

}  // namespace kv8::gui
