#include "gui/views/DialogViews.h"

#include <QDir>
#include <QFileInfo>

#include "forms/Application.h"

namespace kv8::gui {

using forms::Property;

FileDialogView::FileDialogView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : ControlView(control.FormName(), control.Name(), control.QualifiedName(), sink),
      owner_(parentArea),
      placeholder_(new QObject(parentArea)),
      kind_(control.Kind()) {
  Name(placeholder_, control.Name());
  SetEchoed({Property::DialogOpen});
}

QObject* FileDialogView::Object() const {
  if (dialog_) return dialog_.data();
  return placeholder_.data();
}

void FileDialogView::Open() {
  if (!dialog_) {
    // Qt's own dialog: a window of this process, so that it stays with the tool's windows.
    dialog_ = new QFileDialog(owner_ ? owner_->window() : nullptr);
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    // It carries the control's name while it exists; the placeholder gives it up meanwhile.
    placeholder_->setObjectName(QString());
    Name(dialog_, Name());
    QObject::connect(dialog_, &QFileDialog::accepted, this, [this] {
      if (closingForModel_) return;
      const QString path = dialog_->selectedFiles().value(0);
      Post(forms::UiEvent::DialogAccept(EventName(), ToModelText(path)), true);
    });
    QObject::connect(dialog_, &QFileDialog::rejected, this, [this] {
      if (!closingForModel_) Post(forms::UiEvent::DialogCancel(EventName()), true);
    });
  }
  if (dialog_->isVisible()) return;
  const bool save = kind_ == forms::ControlKind::SaveDialog;
  dialog_->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog_->setFileMode(!save && ModelFlag(Property::FileMustExist) ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
  dialog_->setOption(QFileDialog::DontConfirmOverwrite, !ModelFlag(Property::OverwritePrompt));
  QString suffix = ModelText(Property::DefaultExt);
  while (suffix.startsWith(QLatin1Char('.')))
    suffix.remove(0, 1);
  dialog_->setDefaultSuffix(suffix);
  const QStringList filters = FileDialogFilters(ModelText(Property::Filter));
  dialog_->setNameFilters(filters.isEmpty() ? QStringList{QStringLiteral("* (*)")} : filters);
  // A folder written for another system ("c:") is no folder here; the dialog then opens where
  // the program runs.
  const QString folder = ModelText(Property::InitialDir);
  dialog_->setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder
                                                                       : QDir::currentPath());
  // The design's file name is often a pattern ("*.prg"): a pattern names no file to preselect.
  const QString fileName = ModelText(Property::FileName);
  const bool pattern = fileName.contains(QLatin1Char('*')) || fileName.contains(QLatin1Char('?'));
  dialog_->selectFile(pattern ? QString() : fileName);
  dialog_->open();
}

void FileDialogView::Close() {
  if (!dialog_) return;
  // The logic closed it: that is no answer of the user's. The dialog goes with its folder
  // watch; the next opening makes a new one.
  closingForModel_ = true;
  dialog_->hide();
  closingForModel_ = false;
  dialog_->deleteLater();
  dialog_ = nullptr;
  if (placeholder_) Name(placeholder_, Name());
}

QString FileDialogView::ModelText(Property property) const {
  const forms::PropertyValue* value = ModelValue(property);
  return value != nullptr ? AsText(*value) : QString();
}

bool FileDialogView::ModelFlag(Property property) const {
  const forms::PropertyValue* value = ModelValue(property);
  return value != nullptr && AsBool(*value);
}

void FileDialogView::Render(Property property, const forms::PropertyValue& value) {
  // A dialog shows while it is open; the component's own Visible and Enabled mean nothing.
  if (property != Property::DialogOpen) return;
  if (AsBool(value)) {
    Open();
  } else {
    Close();
  }
}

QStringList FileDialogFilters(const QString& filter) {
  QStringList filters;
  const QStringList parts = filter.split(QLatin1Char('|'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters.append(parts[i] + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')'));
  }
  return filters;
}

ErrorBoxView::ErrorBoxView(QWidget* owner, InputSink& sink)
    : ControlView(std::string(), std::string(forms::kErrorBoxName), std::string(), sink),
      owner_(owner),
      box_(new QMessageBox(owner)) {
  Name(box_, std::string(forms::kErrorBoxName));
  SetEchoed({Property::Text, Property::Visible});
  box_->setIcon(QMessageBox::Critical);
  box_->setStandardButtons(QMessageBox::Ok);
  box_->setTextFormat(Qt::PlainText);
  QObject::connect(box_, &QMessageBox::finished, this, [this] {
    if (!closingForModel_) Post(forms::UiEvent::ErrorBoxClose(), true);
  });
}

void ErrorBoxView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Text:
      box_->setText(AsText(value));
      break;
    case Property::Visible:
      if (!AsBool(value)) {
        closingForModel_ = true;
        box_->hide();
        closingForModel_ = false;
      } else if (!box_->isVisible()) {
        box_->setWindowTitle(owner_ ? owner_->window()->windowTitle() : QString());
        box_->open();
      }
      break;
    default:
      break;
  }
}

}  // namespace kv8::gui
