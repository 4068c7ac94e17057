#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "gui/layouts/WindowLayouts.h"
#include "gui/widgets/VisibilityFollower.h"

namespace kv8::gui {
namespace {

// The captions of the combo boxes and of the node id are the design's own unnamed labels. The
// fast link sits under the settings it paces.
const std::vector<Row> kMasterRows = {
    {T("Baud Rate"), C("ComboBox3"), Gap()},  {T("Byte Size"), C("ComboBox4"), Gap()},
    {T("Parity"), C("ComboBox5"), Gap()},     {T("Stop bits"), C("ComboBox6"), Gap()},
    {T("COM"), C("ComboBox1"), C("Shape13")}, {Gap(), C("CheckBox17", 2)},
};

const std::vector<Row> kSlaveRows = {
    {T("Node Id"), C("Edit1"), C("Shape29")},
    {C("Label71"), C("Label17"), Gap()},
    {C("Label16"), Group({C("Label75"), T("."), C("Label162")}), Gap()},
    {C("Label46"), C("Label76"), Gap()},
};

const std::vector<Row> kFlagRows = {
    {C("Image22"), C("Image23")},
};

constexpr int kPortBoxMinWidthPx = 230;
constexpr int kSettingBoxWidthPx = 110;

}  // namespace

void ArrangeSerialPanel(LayoutKit& kit) {
  QVBoxLayout* column = kit.Column("ConfigurazioneSeriale");
  if (column == nullptr) return;
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(12);

  auto* top = new QHBoxLayout;
  if (QWidget* title = kit.Take("Label163")) {
    MakeTitle(title);
    top->addWidget(title);
  }
  top->addStretch(1);
  if (QWidget* flags = kit.Take("GroupBox20")) {
    kit.Grid("GroupBox20", kFlagRows)->setContentsMargins(8, 6, 8, 6);
    top->addWidget(flags);
  }
  column->addLayout(top);

  auto* boxes = new QHBoxLayout;
  boxes->setSpacing(12);
  if (QWidget* master = kit.Take("GroupBox1")) {
    QGridLayout* grid = kit.Grid("GroupBox1", kMasterRows);
    grid->setColumnStretch(1, 1);
    boxes->addWidget(master, 1);
  }
  if (QWidget* slave = kit.Take("GroupBox2")) {
    QGridLayout* grid = kit.Grid("GroupBox2", kSlaveRows);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(static_cast<int>(kSlaveRows.size()), 1);
    boxes->addWidget(slave, 1);
  }
  column->addLayout(boxes);

  for (std::string_view setting : {"ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6"}) {
    if (auto* box = kit.Widget<QComboBox>(setting)) box->setMaximumWidth(kSettingBoxWidthPx);
  }
  if (auto* port = kit.Widget<QComboBox>("ComboBox1")) port->setMinimumWidth(kPortBoxMinWidthPx);
  if (auto* node = kit.Widget<QLineEdit>("Edit1")) node->setMaximumWidth(kSettingBoxWidthPx);
  for (std::string_view identity : {"Label17", "Label75", "Label162", "Label76"}) {
    MakeBold(kit.Widget<QWidget>(identity));
  }
  // The fixed "." between the versions is ours: it goes when the versions go, so that a drive
  // that did not answer leaves no stray dot.
  QWidget* major = kit.Widget<QWidget>("Label75");
  QWidget* slaveArea = kit.Area("GroupBox2");
  if (major != nullptr && slaveArea != nullptr) {
    for (QLabel* label : slaveArea->findChildren<QLabel*>()) {
      if (label->objectName().isEmpty() && label->text() == ".") {
        VisibilityFollower::Follow(*major, *label);
      }
    }
  }

  auto* buttons = new QHBoxLayout;
  for (std::string_view name : {"Button1", "Button3"}) {
    if (QWidget* button = kit.Take(name)) {
      button->setMinimumSize(150, 34);
      MakeBold(button);
      buttons->addWidget(button);
    }
  }
  buttons->addStretch(1);
  column->addLayout(buttons);
  // The outcome of the last connect, or a lost link, in words under the buttons.
  if (QWidget* status = kit.Take("Label260")) {
    MakeBold(status);
    // A long line wraps within the panel's width instead of widening the panel.
    if (auto* label = qobject_cast<QLabel*>(status)) label->setWordWrap(true);
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    column->addWidget(status);
  }
  column->addStretch(1);
}

}  // namespace kv8::gui
