/*
 * Views for controls that show state rather than take input: a lamp's colour, a progress bar's
 * range and position, a running or stopped animation, and a named object standing for a component
 * with no widget. The three drawn views handle their own properties in Render and pass the rest to
 * ControlView.
 */
#include "gui/views/IndicatorViews.h"

namespace kv8::gui {

using forms::Property;

LampView::LampView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  // Some lamps blink by showing and hiding: they keep their place so that nothing beside them
  // moves.
  QSizePolicy policy = widget_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget_->setSizePolicy(policy);
}

void LampView::Render(Property property, const forms::PropertyValue& value) {
  if (property == Property::Color) {
    widget_->SetColor(AsColor(value));
    return;
  }
  ControlView::Render(property, value);
}

ProgressView::ProgressView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  // The bar draws no percentage text; only the fill shows Position between Min and Max.
  widget_->setTextVisible(false);
}

void ProgressView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Min:
      widget_->setMinimum(AsInt(value));
      break;
    case Property::Max:
      widget_->setMaximum(AsInt(value));
      break;
    case Property::Position:
      widget_->setValue(AsInt(value));
      break;
    default:
      ControlView::Render(property, value);
  }
}

AnimateView::AnimateView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {}

void AnimateView::Render(Property property, const forms::PropertyValue& value) {
  if (property == Property::Active) {
    widget_->SetRunning(AsBool(value));
    return;
  }
  ControlView::Render(property, value);
}

// The object is a child of parentArea and is destroyed with it, after which Object() returns null
// through the QPointer; this view has no Render of its own.
ComponentView::ComponentView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : ControlView(control.FormName(), control.Name(), control.QualifiedName(), sink),
      object_(new QObject(parentArea)) {
  Name(object_, control.Name());
}

}  // namespace kv8::gui
