#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>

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

  // An owned window opens here the first time instead of where the logic places it: where the
  // user left it in an earlier run.
  void RememberPlace(QRect frame) { rememberedPlace_ = frame; }
  // Where the window is now; none for a window that has not been shown in this run.
  std::optional<QRect> Place() const;

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceOnFirstShow();
  void MoveBesideOwner();
  void MoveOnScreen(QPoint place);

  QPointer<QWidget> window_;
  QPointer<QWidget> area_;
  bool main_;
  bool shown_ = false;
  std::optional<QRect> rememberedPlace_;
};

}  // namespace kv8::gui
