#pragma once

#include <QPointer>
#include <QWidget>

#include "forms/Control.h"
#include "gui/ControlView.h"

namespace kv8::gui {

// A window of the model. The main window is made by the front end and given here; other windows
// are made as windows owned by it, as the platform's owned forms are. Closing the main window
// ends the program; closing another window asks the logic (which runs its close handler and
// hides it).
class WindowView final : public ControlView {
 public:
  WindowView(const forms::Control& control, QWidget* window, bool mainWindow, InputSink& sink);

  QObject* Object() const override { return window_.data(); }
  QWidget* ChildArea() const override { return area_.data(); }
  bool RenderLast(forms::Property property) const override {
    return property == forms::Property::Visible;
  }

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> area_;
  bool main_;
};

}  // namespace kv8::gui
