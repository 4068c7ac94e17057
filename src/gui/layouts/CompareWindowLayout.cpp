// The compare window: the file at the top with the drive differences under it, the grid taking
// what room the window has, then the confirmations, "Scrivi differenze" with its outcome and the
// note that nothing went to flash.
#include "gui/layouts/LayoutKit.h"
#include "gui/layouts/WindowLayouts.h"

namespace kv8::gui {

void ArrangeCompareWindow(LayoutKit& kit) {
  QVBoxLayout* column = kit.Column("Form4");
  if (column == nullptr) return;
  for (std::string_view name : {"Label1", "Label2"}) {
    if (auto* label = kit.Widget<QLabel>(name)) label->setWordWrap(true);
    if (QWidget* label = kit.Take(name)) column->addWidget(label);
  }
  if (auto* header = kit.Widget<QLabel>("Label2")) MakeBold(header);
  if (QWidget* grid = kit.Take("StringGrid1")) column->addWidget(grid, 1);
  for (std::string_view name : {"CheckBox1", "CheckBox2"}) {
    if (QWidget* box = kit.Take(name)) column->addWidget(box);
  }
  auto* line = new QHBoxLayout;
  if (QWidget* button = kit.Take("Button1")) line->addWidget(button);
  if (QWidget* outcome = kit.Take("Label4")) line->addWidget(outcome, 1);
  column->addLayout(line);
  if (auto* note = kit.Widget<QLabel>("Label3")) note->setWordWrap(true);
  if (QWidget* note = kit.Take("Label3")) column->addWidget(note);
}

}  // namespace kv8::gui
