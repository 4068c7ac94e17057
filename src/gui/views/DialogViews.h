#pragma once

#include <QFileDialog>
#include <QMessageBox>

#include "forms/Control.h"
#include "forms/ControlKind.h"
#include "gui/views/WidgetView.h"

namespace kv8::gui {

// A file dialog of the model. The logic opens it and goes on; the dialog does not block the
// tool thread, and the user's answer reaches the logic as an event.
//
// The Qt dialog exists only while the model has it open: a file dialog watches its folder for
// changes, and one made at start-up would re-read the working directory whenever a file there
// changes, for the whole run. Until then the control is a plain object named after it.
class FileDialogView final : public ControlView {
 public:
  FileDialogView(const forms::Control& control, QWidget* parentArea, InputSink& sink);
  QObject* Object() const override;

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;

 private:
  void Open();
  void Close();
  QString ModelText(forms::Property property) const;
  bool ModelFlag(forms::Property property) const;

  QPointer<QWidget> owner_;
  QPointer<QObject> placeholder_;
  QPointer<QFileDialog> dialog_;
  forms::ControlKind kind_;
  bool closingForModel_ = false;
};

// The platform's standard exception display, as the feed names it (no window, "ErrorBox"): one
// box with the message on top; closing it asks the logic for the one beneath.
class ErrorBoxView final : public ControlView {
 public:
  ErrorBoxView(QWidget* owner, InputSink& sink);
  QObject* Object() const override { return box_.data(); }

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;

 private:
  QPointer<QWidget> owner_;
  QPointer<QMessageBox> box_;
  bool closingForModel_ = false;
};

// "Programs|*.prg|All|*.*" as Qt writes it: "Programs (*.prg)", "All (*.*)".
QStringList FileDialogFilters(const QString& filter);

}  // namespace kv8::gui
