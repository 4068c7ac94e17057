/*
 * Connects a TrendPlot widget to its control. Render forwards rows, clearing, series names,
 * captions, the span and the following state, and writes a PNG when FileName is set, reporting the
 * outcome as FileWritten. In the other direction, each ViewMoved from the widget posts an Edit
 * holding the shown range.
 */
#include "gui/views/TrendPlotView.h"

#include <string>
#include <vector>

#include "trend/TrendRows.h"

namespace kv8::gui {
namespace {

using forms::Property;
using Rows = std::vector<std::string>;

}  // namespace

TrendPlotView::TrendPlotView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  // The widget is the context of this connection, so the connection ends with the widget. A
  // following view posts an empty text; any other view posts its two bounds separated by one
  // space.
  QObject::connect(
      widget_, &TrendPlot::ViewMoved, widget_, [this](double from, double to, bool following) {
        // Following, the model knows the range itself from the span.
        const std::string text =
            following ? std::string() : trend::NumberText(from) + " " + trend::NumberText(to);
        Post(forms::UiEvent::Edit(EventName(), text));
      });
}

void TrendPlotView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::SamplesAdded:
      // A value that is not a string list is ignored for these properties.
      if (const auto* rows = std::get_if<Rows>(&value)) widget_->AddRows(*rows);
      break;
    case Property::SamplesCleared:
      widget_->Clear();
      break;
    case Property::Items:
      if (const auto* names = std::get_if<Rows>(&value)) widget_->SetShown(*names);
      break;
    case Property::Lines:
      if (const auto* captions = std::get_if<Rows>(&value)) widget_->SetCaptions(*captions);
      break;
    case Property::Interval:
      widget_->SetSpan(AsInt(value));
      break;
    case Property::Active:
      // True is the fallback.
      widget_->SetFollowing(AsBool(value, true));
      break;
    case Property::FileName:
      // An empty path writes nothing and posts nothing. Otherwise SavePng's result is posted
      // together with the path.
      if (const auto* path = std::get_if<std::string>(&value); path != nullptr && !path->empty())
        Post(forms::UiEvent::FileWritten(EventName(), *path, widget_->SavePng(*path)));
      break;
    case Property::Text:
      // Text is what ViewMoved posts, so rendering it back changes nothing.
      break;  // what this view told the model
    default:
      ControlView::Render(property, value);
  }
}

}  // namespace kv8::gui
