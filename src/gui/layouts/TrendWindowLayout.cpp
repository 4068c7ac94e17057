// The trend window: the plot on the right, taking what room the window has; on the left the
// series to show, the time range, pause, clear and the exports, and under them the last export's
// note.
#include "gui/layouts/LayoutKit.h"
#include "gui/layouts/WindowLayouts.h"

namespace kv8::gui {

void ArrangeTrendWindow(LayoutKit& kit) {
  QHBoxLayout* line = kit.Line("Form3");
  if (line == nullptr) return;
  auto* side = new QVBoxLayout;
  if (QWidget* series = kit.Take("GroupBox1")) {
    if (QVBoxLayout* boxes = kit.Column("GroupBox1")) {
      for (int number = 1; number <= 11; ++number) {
        const std::string name = "CheckBox" + std::to_string(number);
        if (QWidget* box = kit.Take(name)) boxes->addWidget(box);
      }
    }
    side->addWidget(series);
  }
  auto* range = new QHBoxLayout;
  if (QWidget* caption = kit.Take("Label1")) range->addWidget(caption);
  if (QWidget* choice = kit.Take("ComboBox1")) range->addWidget(choice, 1);
  side->addLayout(range);
  for (std::string_view name : {"SpeedButton1", "SpeedButton2", "SpeedButton6", "SpeedButton3",
                                "SpeedButton4", "SpeedButton5"}) {
    if (QWidget* button = kit.Take(name)) side->addWidget(button);
  }
  side->addStretch(1);
  if (QWidget* note = kit.Take("Label2")) {
    note->setMaximumWidth(220);
    static_cast<QLabel*>(note)->setWordWrap(true);
    side->addWidget(note);
  }
  line->addLayout(side);
  if (QWidget* plot = kit.Take("Chart1")) line->addWidget(plot, 1);
}

}  // namespace kv8::gui
