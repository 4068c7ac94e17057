#pragma once

#include "gui/views/WidgetView.h"
#include "gui/widgets/TrendPlot.h"

namespace kv8::gui {

// The trend window's plot: rows and clearing feed its copy of the history; the shown series, the
// span, the pause and the PNG to write come from the control's properties. A view the user moved
// away from the chosen span tells the model what it shows, for the CSV of the view.
class TrendPlotView final : public WidgetView<TrendPlot> {
 public:
  TrendPlotView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

}  // namespace kv8::gui
