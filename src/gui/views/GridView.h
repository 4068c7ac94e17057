#pragma once

#include <QTableWidget>

#include "gui/views/WidgetView.h"

namespace kv8::gui {

// A string grid: the control's first line gives the column titles, each further line a row, the
// cells separated as forms/GridRows.h says. Read-only; the user may select and copy.
class GridView final : public WidgetView<QTableWidget> {
 public:
  GridView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;

 private:
  void ShowRows(const QStringList& lines);
};

}  // namespace kv8::gui
