// The message log window: the three buttons and the animation, the memo, and the progress bar
// between its two end labels, and under it the status line with the last note about the log file.
#include "gui/layouts/LayoutKit.h"
#include "gui/layouts/WindowLayouts.h"

namespace kv8::gui {
namespace {

// The memo's designed size; the window may grow it.
constexpr int kMemoWidth = 545;
constexpr int kMemoHeight = 222;

}  // namespace

void ArrangeLogWindow(LayoutKit& kit) {
  QVBoxLayout* column = kit.Column("Form2");
  if (column == nullptr) return;
  auto* buttons = new QHBoxLayout;
  for (std::string_view name : {"SpeedButton1", "SpeedButton9", "SpeedButton22"}) {
    if (QWidget* button = kit.Take(name)) {
      button->setMinimumWidth(96);
      buttons->addWidget(button);
    }
  }
  buttons->addSpacing(12);
  if (QWidget* animation = kit.Take("Animate1")) buttons->addWidget(animation);
  buttons->addStretch(1);
  column->addLayout(buttons);
  if (QWidget* memo = kit.Take("Memo1")) {
    memo->setMinimumSize(kMemoWidth, kMemoHeight);
    column->addWidget(memo, 1);
  }
  auto* progress = new QHBoxLayout;
  if (QWidget* low = kit.Take("Label1")) progress->addWidget(low);
  if (QWidget* bar = kit.Take("ProgressBar2")) progress->addWidget(bar, 1);
  if (QWidget* high = kit.Take("Label2")) progress->addWidget(high);
  column->addLayout(progress);
  if (QWidget* note = kit.Take("Label300")) column->addWidget(note);
}

}  // namespace kv8::gui
