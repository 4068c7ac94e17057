#pragma once

#include <QPointer>

#include "forms/Control.h"
#include "gui/ControlView.h"

namespace kv8::gui {

// A view whose Qt object is one widget of type W, created in the parent's child area and named
// after the control.
template <typename W>
class WidgetView : public ControlView {
 public:
  WidgetView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
      : ControlView(control.FormName(), control.Name(), control.QualifiedName(), sink),
        widget_(new W(parentArea)) {
    Name(widget_, control.Name());
  }

  QObject* Object() const override { return widget_.data(); }
  W* Typed() const { return widget_.data(); }

 protected:
  // The widget may go before the view when its window is destroyed.
  QPointer<W> widget_;
};

}  // namespace kv8::gui
