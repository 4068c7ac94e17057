/*
 * Lays out the "ModalitaOperativa" panel: a title, then three columns side by side. On the left
 * are the command box, two button lines and the position program; in the middle the lamp box with
 * its two nested lamp grids; on the right four figure boxes, the last holding GroupBox11 with a
 * grid of its own. Each box gets its rows from a table here through LayoutKit::Grid, and Tighten
 * narrows their spacing. Sizes and fonts of single controls are set at the end through Widget,
 * which marks nothing, so the controls stay where their grids put them.
 */
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "gui/layouts/WindowLayouts.h"

namespace kv8::gui {
namespace {

// The command box: the position read-out, the command buttons in pairs (the two jogs, start and
// stop, emergency and alarm reset), the target, the modes.
const std::vector<Row> kCommandRows = {
    {V("Label203", 2)},
    {C("SpeedButton2"), C("SpeedButton1")},
    {C("SpeedButton3"), C("SpeedButton4")},
    {C("SpeedButton5"), C("SpeedButton6")},
    {C("Label18"), C("Edit4")},
    {C("CheckBox16", 2)},
    {C("CheckBox12", 2)},
    {C("CheckBox3", 2)},
    {C("CheckBox14", 2)},
    {C("CheckBox6", 2)},
};

// Lamps with their captions beside them, in the order of the design.
const std::vector<Row> kStateRows = {
    {C("Shape9"), C("Label3")},  {C("Shape4"), C("Label9")},  {C("Shape3"), C("Label4")},
    {C("Shape1"), C("Label10")}, {C("Shape2"), C("Label8")},  {C("Shape5"), C("Label14")},
    {C("Shape7"), C("Label12")}, {C("Shape6"), C("Label13")}, {C("Shape26"), C("Label149")},
};

// Like kStateRows, one lamp and its caption per row, sixteen rows.
const std::vector<Row> kAlarmRows = {
    {C("Shape8"), C("Label84")},   {C("Shape10"), C("Label88")},  {C("Shape24"), C("Label148")},
    {C("Shape11"), C("Label95")},  {C("Shape15"), C("Label113")}, {C("Shape16"), C("Label114")},
    {C("Shape14"), C("Label97")},  {C("Shape17"), C("Label115")}, {C("Shape27"), C("Label116")},
    {C("Shape25"), C("Label124")}, {C("Shape28"), C("Label63")},  {C("Shape12"), C("Label89")},
    {C("Shape18"), C("Label147")}, {C("Shape19"), C("Label167")}, {C("Shape20"), C("Label64")},
    {C("Shape23"), C("Label61")},
};

// GroupBox4 holds the two lamp boxes stacked, each filled below by its own grid.
const std::vector<Row> kLampGroupRows = {
    {C("GroupBox13")},
    {C("GroupBox14")},
};

// Caption in column 0, read-out in column 1.
const std::vector<Row> kMeasureRows = {
    {C("Label11"), V("Label187")}, {C("Label191"), V("Label189")}, {C("Label77"), V("Label164")},
    {C("Label55"), V("Label60")},  {C("Label20"), V("Label56")},   {C("Label57"), V("Label62")},
};

// Three columns of caption, read-out and lamp; the Gap leaves the third row's lamp cell empty, the
// button spans two columns and Label261 all three.
const std::vector<Row> kTrafficRows = {
    {C("Label15"), V("Label53"), C("Shape22")},
    {C("Label54"), V("Label58"), C("Shape21")},
    {C("Label59"), V("Label93"), Gap()},
    {C("SpeedButton10", 2)},
    {C("Label261", 3)},
};

// The Label102 row puts two read-outs in one cell through a Group, sized for "2000" and "-100.0 %"
// instead of the default width; Edit2 is an entry, not a read-out.
const std::vector<Row> kEstimateRows = {
    {C("Label188"), V("Label190")},
    {C("Label72"), V("Label73")},
    {C("Label104"), V("Label105")},
    {C("Label106"), C("Edit2")},
    {C("Label69"), V("Label70")},
    {C("Label102"), Group({V("Label205", 1, "2000"), V("Label202", 1, "-100.0 %")})},
    {C("Label91"), V("Label92")},
    {C("Label118"), V("Label119")},
    {C("Label126"), V("Label127")},
};

// A single cell for GroupBox11, whose own rows are filled after this box is placed.
const std::vector<Row> kReservedRows = {
    {C("GroupBox11")},
};

// Filled into GroupBox11 once it sits in GroupBox25.
const std::vector<Row> kSwitchRows = {
    {C("Label96"), V("Label80")},
    {C("Label155"), V("Label81")},
    {C("Label74"), V("Label90")},
};

// The position program: four steps of target, wait and enable, the marker of the running step
// before each.
const std::vector<Row> kProgramRows = {
    {Gap(), C("Label78"), C("Label94"), Gap()},
    {C("Label79"), C("Edit13"), C("Edit9"), C("CheckBox7")},
    {C("Label82"), C("Edit26"), C("Edit10"), C("CheckBox8")},
    {C("Label83"), C("Edit27"), C("Edit29"), C("CheckBox9")},
    {C("Label98"), C("Edit28"), C("Edit30"), C("CheckBox10")},
    {Group({C("Label85"), C("Label86")}, 4)},
    {Group({C("Label99"), C("Label45"), C("Label100")}, 4)},
    {C("CheckBox11", 2), C("Button2", 2)},
    {C("Label271", 4)},
};

// Fixed sizes in pixels for the six command buttons and for the Edit2 entry.
constexpr int kCommandButtonWidthPx = 116;
constexpr int kCommandButtonHeightPx = 54;
constexpr int kSupplyEntryWidthPx = 72;

// Narrows a grid built elsewhere, with top margin 4, bottom 6 and marginPx on the sides; a nullptr
// grid, from a container without a child area, is ignored.
void Tighten(QGridLayout* grid, int marginPx = 6) {
  if (grid == nullptr) return;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(1);
  grid->setContentsMargins(marginPx, 4, marginPx, 6);
}

}  // namespace

void ArrangeOperatingPanel(LayoutKit& kit) {
  QVBoxLayout* column = kit.Column("ModalitaOperativa");
  if (column == nullptr) return;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  if (QWidget* title = kit.Take("Label101")) {
    MakeTitle(title);
    column->addWidget(title);
  }

  auto* columns = new QHBoxLayout;
  columns->setSpacing(8);
  // Stretch 1 lets the three columns take the height left under the title.
  column->addLayout(columns, 1);

  // Left: commanding the axis, and the position program below.
  auto* commands = new QVBoxLayout;
  // Taking the box marks it placed; Grid then reaches its child area by name and fills it.
  if (QWidget* box = kit.Take("GroupBox3")) {
    kit.Grid("GroupBox3", kCommandRows);
    commands->addWidget(box);
  }
  auto* programButtons = new QHBoxLayout;
  for (std::string_view name : {"SpeedButton7", "SpeedButton9"}) {
    if (QWidget* button = kit.Take(name)) programButtons->addWidget(button);
  }
  programButtons->addStretch(1);
  commands->addLayout(programButtons);
  // The trend and the events on a row of their own: beside the program's buttons they would
  // widen the column and push the measures off a laptop's window.
  auto* viewButtons = new QHBoxLayout;
  viewButtons->addStretch(1);
  for (std::string_view name : {"Button301", "Button305"}) {
    if (QWidget* button = kit.Take(name)) viewButtons->addWidget(button);
  }
  commands->addLayout(viewButtons);
  if (QWidget* program = kit.Take("GroupBox16")) {
    Tighten(kit.Grid("GroupBox16", kProgramRows));
    // The "->" of the running step comes and goes; the edit columns stay put.
    for (std::string_view marker : {"Label79", "Label82", "Label83", "Label98"})
      KeepRoomWhenHidden(kit.Widget<QWidget>(marker));
    commands->addWidget(program);
  }
  commands->addStretch(1);
  columns->addLayout(commands);

  // Middle: the drive's state and alarms.
  auto* lamps = new QVBoxLayout;
  if (QWidget* box = kit.Take("GroupBox4")) {
    // Margin 3 for the outer box, which holds only the two lamp boxes; its grid takes GroupBox13
    // and GroupBox14 as cells, and their own grids are then filled through their child areas with
    // the default margin of 6.
    Tighten(kit.Grid("GroupBox4", kLampGroupRows), 3);
    Tighten(kit.Grid("GroupBox13", kStateRows));
    Tighten(kit.Grid("GroupBox14", kAlarmRows));
    lamps->addWidget(box);
  }
  lamps->addStretch(1);
  columns->addLayout(lamps);

  // Right: measures, traffic, estimates, the maker's data.
  auto* figures = new QVBoxLayout;
  // Pairs a container name with its row table, held by reference to the file's constant tables.
  struct Box {
    std::string_view name;
    const std::vector<Row>& rows;
  };
  // Each box goes under the previous one in this order; a missing box is skipped and the rest
  // still come.
  for (const Box& box : {Box{"GroupBox7", kMeasureRows}, Box{"GroupBox5", kTrafficRows},
                         Box{"GroupBox17", kEstimateRows}, Box{"GroupBox25", kReservedRows}}) {
    if (QWidget* widget = kit.Take(box.name)) {
      QGridLayout* grid = kit.Grid(box.name, box.rows);
      Tighten(grid);
      // Column 0, the captions, takes the spare width and pushes the read-outs to the right edge.
      grid->setColumnStretch(0, 1);
      figures->addWidget(widget);
    }
  }
  // Runs after GroupBox25's grid has taken GroupBox11 as its cell; without GroupBox25, GroupBox11
  // still gets its rows but is left for PlaceRemaining.
  Tighten(kit.Grid("GroupBox11", kSwitchRows));
  figures->addStretch(1);
  // Only the figures column has stretch 1, so it alone widens with the window; the left and middle
  // keep their natural width.
  columns->addLayout(figures, 1);

  // Label203 already has the read-out look from its V cell; here it also becomes a bold title 8
  // points larger, and at least 40 pixels tall.
  if (auto* position = kit.Widget<QLabel>("Label203")) {
    MakeTitle(position, 8);
    position->setMinimumHeight(40);
  }
  // Edit4 gets a bold font 3 points larger.
  if (auto* target = kit.Widget<QLineEdit>("Edit4")) MakeTitle(target, 3);
  if (auto* supply = kit.Widget<QLineEdit>("Edit2")) supply->setFixedWidth(kSupplyEntryWidthPx);
  // The six command buttons share one fixed size so the three pairs line up; a control that is not
  // a QToolButton keeps its own size.
  for (std::string_view name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                                "SpeedButton5", "SpeedButton6"}) {
    if (auto* button = kit.Widget<QToolButton>(name)) {
      button->setFixedSize(kCommandButtonWidthPx, kCommandButtonHeightPx);
    }
  }
}

}  // namespace kv8::gui
