/*
 * Lays out the "Upgrade_Firmware" panel as one column: a label, the file and progress boxes each
 * filled by a grid, the memo taking the spare height, two labels made titles, the OK button at the
 * left, then a stretch; it also fills "Monitor_Messaggi" with one row of four images.
 */
#include <QLabel>

#include "gui/layouts/WindowLayouts.h"

namespace kv8::gui {
namespace {

// Three columns: the two buttons and a gap, then Label166 spanning columns 1 and 2 under them.
const std::vector<Row> kFileRows = {
    {C("Button4"), C("Button5"), Gap()},
    {C("Label165"), C("Label166", 2)},
};

// Every row totals three columns; the Group packs its four cells, a blank caption between the last
// two, into one cell across them.
const std::vector<Row> kProgressRows = {
    {C("Label171", 3)},
    {C("Label169"), C("ProgressBar2"), C("Label170")},
    {Group({C("Label174"), C("Label172"), T(" "), C("Label173")}, 3)},
    {C("Label270", 3)},
};

const std::vector<Row> kMonitorRows = {
    {C("Image1"), C("Image2"), C("Image14"), C("Image15")},
};

}  // namespace

void ArrangeFirmwarePanel(LayoutKit& kit) {
  QVBoxLayout* column = kit.Column("Upgrade_Firmware");
  if (column == nullptr) return;
  column->setContentsMargins(0, 0, 0, 0);
  if (QWidget* hiddenPanels = kit.Take("Label302")) column->addWidget(hiddenPanels);
  if (QWidget* file = kit.Take("GroupBox23")) {
    QGridLayout* grid = kit.Grid("GroupBox23", kFileRows);
    // Column 2 takes the spare width, so Label166 grows while the buttons keep their size.
    grid->setColumnStretch(2, 1);
    column->addWidget(file);
  }
  if (QWidget* progress = kit.Take("GroupBox22")) {
    // Column 1, the progress bar's, takes the spare width between its two end labels.
    kit.Grid("GroupBox22", kProgressRows)->setColumnStretch(1, 1);
    column->addWidget(progress);
  }
  if (QWidget* memo = kit.Take("Memo1")) column->addWidget(memo, 1);
  for (std::string_view name : {"Label175", "Label182"}) {
    if (QWidget* label = kit.Take(name)) {
      MakeTitle(label, 2);
      column->addWidget(label);
    }
  }
  if (QWidget* ok = kit.Take("Button6")) {
    ok->setMinimumSize(100, 30);
    column->addWidget(ok, 0, Qt::AlignLeft);
  }
  // Once the memo is hidden (a completed transfer) the closing words stay together at the top.
  column->addStretch();
  // Looked up through Widget, not Take, so the buttons stay where the file grid put them; only
  // their height changes.
  for (std::string_view name : {"Button4", "Button5"}) {
    if (QWidget* button = kit.Widget<QWidget>(name)) button->setMinimumHeight(30);
  }
}

void ArrangeMonitorPanel(LayoutKit& kit) {
  // No column here: the grid goes straight into the container's child area.
  kit.Grid("Monitor_Messaggi", kMonitorRows);
}

}  // namespace kv8::gui
