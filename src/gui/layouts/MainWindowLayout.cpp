#include <QFrame>
#include <QPalette>
#include <QScrollArea>

#include "gui/layouts/WindowLayouts.h"
#include "ui/Navigation.h"

namespace kv8::gui {
namespace {

constexpr int kNavigationWidthPx = 192;

}  // namespace

void ArrangeMainWindow(LayoutKit& kit) {
  QWidget* client = kit.Area("Form1");
  auto* columns = new QHBoxLayout(client);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);

  if (QWidget* navigation = kit.Take("CategoryPanelGroup1")) {
    navigation->setFixedWidth(kNavigationWidthPx);
    navigation->setAutoFillBackground(true);
    QPalette palette = navigation->palette();
    palette.setColor(QPalette::Window, QColor(0xE4, 0xE9, 0xEF));
    navigation->setPalette(palette);
    columns->addWidget(navigation);
    auto* divider = new QFrame(client);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    columns->addWidget(divider);
  }

  // One work panel shows at a time; the hidden ones take no room. The window keeps its size
  // whatever a panel holds: a panel larger than the window scrolls.
  auto* scroller = new QScrollArea(client);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  auto* panels = new QWidget(scroller);
  auto* stack = new QVBoxLayout(panels);
  stack->setContentsMargins(8, 6, 8, 6);
  for (std::string_view panel : ui::kWorkPanels) {
    if (QWidget* widget = kit.Take(panel)) stack->addWidget(widget, 1);
  }
  scroller->setWidget(panels);
  columns->addWidget(scroller, 1);

  ArrangeSerialPanel(kit);
  ArrangeOperatingPanel(kit);
  ArrangeParameterPanel(kit);
  ArrangeMonitorPanel(kit);
  ArrangeTestPanel(kit);
  ArrangeFirmwarePanel(kit);
}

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
  if (QWidget* memo = kit.Take("Memo1")) column->addWidget(memo, 1);
  auto* progress = new QHBoxLayout;
  if (QWidget* low = kit.Take("Label1")) progress->addWidget(low);
  if (QWidget* bar = kit.Take("ProgressBar2")) progress->addWidget(bar, 1);
  if (QWidget* high = kit.Take("Label2")) progress->addWidget(high);
  column->addLayout(progress);
}

}  // namespace kv8::gui
