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
    auto* left = new QWidget(client);
    left->setFixedWidth(kNavigationWidthPx);
    left->setAutoFillBackground(true);
    QPalette palette = left->palette();
    palette.setColor(QPalette::Window, QColor(0xE4, 0xE9, 0xEF));
    left->setPalette(palette);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    navigation->setParent(left);
    leftColumn->addWidget(navigation, 1);
    if (QWidget* about = kit.Take("Button300")) {
      about->setParent(left);
      leftColumn->addWidget(about, 0, Qt::AlignHCenter);
      leftColumn->addSpacing(6);
    }
    columns->addWidget(left);
    auto* divider = new QFrame(client);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    columns->addWidget(divider);
  }

  // One work panel shows at a time; the hidden ones take no room. The window keeps its size
  // whatever a panel holds: a panel larger than the window scrolls.
  auto* work = new QVBoxLayout;
  work->setContentsMargins(0, 0, 0, 0);
  work->setSpacing(0);
  if (QWidget* banner = kit.Take("Label301")) {
    // Impossible to overlook on any panel, and gone when the link is back.
    banner->setStyleSheet(QStringLiteral(
        "QLabel { background: #C62828; color: white; font-weight: bold; padding: 6px 10px; }"));
    work->addWidget(banner);
  }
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
  work->addWidget(scroller, 1);
  columns->addLayout(work, 1);

  ArrangeSerialPanel(kit);
  ArrangeOperatingPanel(kit);
  ArrangeParameterPanel(kit);
  ArrangeMonitorPanel(kit);
  ArrangeTestPanel(kit);
  ArrangeFirmwarePanel(kit);
}

}  // namespace kv8::gui
