#include "gui/views/DialogViews.h"

#include <QDir>
#include <QFileInfo>

#include "forms/Application.h"

namespace kv8::gui {

using forms::Property;

FileDialogView::FileDialogView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink), kind_(control.Kind()) {
  SetEchoed({Property::DialogOpen});
  // Qt's own dialog: a window of this process, so that it stays with the tool's windows.
  widget_->setOption(QFileDialog::DontUseNativeDialog);
  widget_->hide();
  QObject::connect(widget_, &QFileDialog::accepted, this, [this] {
    if (closingForModel_) return;
    const QString path = widget_->selectedFiles().value(0);
    Post(forms::UiEvent::DialogAccept(EventName(), ToModelText(path)), true);
  });
  QObject::connect(widget_, &QFileDialog::rejected, this, [this] {
    if (!closingForModel_) Post(forms::UiEvent::DialogCancel(EventName()), true);
  });
}

QString FileDialogView::ModelText(Property property) const {
  const forms::PropertyValue* value = ModelValue(property);
  return value != nullptr ? AsText(*value) : QString();
}

bool FileDialogView::ModelFlag(Property property) const {
  const forms::PropertyValue* value = ModelValue(property);
  return value != nullptr && AsBool(*value);
}

void FileDialogView::Configure() {
  const bool save = kind_ == forms::ControlKind::SaveDialog;
  widget_->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  widget_->setFileMode(!save && ModelFlag(Property::FileMustExist) ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
  widget_->setOption(QFileDialog::DontConfirmOverwrite, !ModelFlag(Property::OverwritePrompt));
  QString suffix = ModelText(Property::DefaultExt);
  while (suffix.startsWith(QLatin1Char('.')))
    suffix.remove(0, 1);
  widget_->setDefaultSuffix(suffix);
  const QStringList filters = FileDialogFilters(ModelText(Property::Filter));
  widget_->setNameFilters(filters.isEmpty() ? QStringList{QStringLiteral("* (*)")} : filters);
  // A folder written for another system ("c:") is no folder here; the dialog then opens where
  // the program runs.
  const QString folder = ModelText(Property::InitialDir);
  widget_->setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder
                                                                       : QDir::currentPath());
  // The design's file name is often a pattern ("*.prg"): a pattern names no file to preselect.
  const QString fileName = ModelText(Property::FileName);
  const bool pattern = fileName.contains(QLatin1Char('*')) || fileName.contains(QLatin1Char('?'));
  widget_->selectFile(pattern ? QString() : fileName);
}

void FileDialogView::Render(Property property, const forms::PropertyValue& value) {
  // A dialog shows while it is open; the component's own Visible and Enabled mean nothing.
  if (property != Property::DialogOpen) return;
  if (!AsBool(value)) {
    // The logic closed it: that is no answer of the user's.
    closingForModel_ = true;
    widget_->hide();
    closingForModel_ = false;
  } else if (!widget_->isVisible()) {
    Configure();
    widget_->open();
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
