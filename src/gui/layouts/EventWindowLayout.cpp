// The events window: the kind filter and the export on one line, the table taking what room the
// window has, and under it the status line (a file that could not be written, the last export).
#include "gui/layouts/LayoutKit.h"
#include "gui/layouts/WindowLayouts.h"

namespace kv8::gui {

void ArrangeEventWindow(LayoutKit& kit) {
  QVBoxLayout* column = kit.Column("Form5");
  if (column == nullptr) return;
  auto* line = new QHBoxLayout;
  if (QWidget* caption = kit.Take("Label2")) line->addWidget(caption);
  if (QWidget* kinds = kit.Take("ComboBox1")) line->addWidget(kinds);
  line->addStretch(1);
  if (QWidget* button = kit.Take("Button1")) line->addWidget(button);
  column->addLayout(line);
  if (QWidget* grid = kit.Take("StringGrid1")) column->addWidget(grid, 1);
  if (auto* status = kit.Widget<QLabel>("Label1")) status->setWordWrap(true);
  if (QWidget* status = kit.Take("Label1")) column->addWidget(status);
}

}  // namespace kv8::gui
