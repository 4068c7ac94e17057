#include <QFontMetricsF>
#include <QLabel>
#include <cmath>

#include "gui/layouts/WindowLayouts.h"
#include "gui/widgets/TabColumns.h"

namespace kv8::gui {
namespace {

// Each count row's title ends in a dotted leader.
const std::vector<Row> kCountRows = {
    {C("Label321"), V("Label154")}, {C("Label322"), V("Label157")}, {C("Label323"), V("Label183")},
    {C("Label324"), V("Label184")}, {C("Label325"), V("Label185")}, {C("Label326"), V("Label186")},
    {C("Label327"), V("Label192")},
};

const std::vector<Row> kOpenLoopRows = {
    {C("Label193", 2)},
    {C("Edit21"), C("SpeedButton13")},
};

// Block n covers sensors M(3n-2) ... M3n: its sensors, the bits of its byte (Q first, D second),
// the byte, the result.
const std::vector<Row> kBlockRows = {
    {C("Label328"), T("(Q3,Q2,Q1,-)(D3,D2,D1-)"), V("Label223", 1, "0xFF"), V("Label204")},
    {C("Label329"), T("(Q6,Q5,Q4,-)(D6,D5,D4,-)"), V("Label224", 1, "0xFF"), V("Label208")},
    {C("Label330"), T("(Q9,Q8,Q7,-)(D9,D8,D7,-)"), V("Label225", 1, "0xFF"), V("Label209")},
    {C("Label331"), T("(Q12,Q11,Q10,-)(D12,D11,D10,-)"), V("Label226", 1, "0xFF"), V("Label210")},
    {C("Label332"), T("(Q15,Q14,Q13,-)(D15,D14,D13,-)"), V("Label227", 1, "0xFF"), V("Label211")},
    {C("Label333"), T("(Q18,Q17,Q16,-)(D18,D17,D16,-)"), V("Label228", 1, "0xFF"), V("Label212")},
    {C("Label334"), T("(Q21,Q20,Q19,-)(D21,D20,D19,-)"), V("Label229", 1, "0xFF"), V("Label213")},
    {C("Label335"), T("(Q24,Q23,Q22,-)(D24,D23,D22,-)"), V("Label230", 1, "0xFF"), V("Label214")},
};

// The sensor marks under the bit rows, highest sensor first as the rows read.
const Row kHighMarks = {Group(
    {C("Label254"), C("Label253"), C("Label252"), C("Label251"), C("Label250"), C("Label249"),
     C("Label248"), C("Label247"), C("Label246"), C("Label245"), C("Label244"), C("Label243")},
    4)};
const Row kLowMarks = {Group(
    {C("Label242"), C("Label241"), C("Label240"), C("Label239"), C("Label238"), C("Label237"),
     C("Label236"), C("Label235"), C("Label234"), C("Label233"), C("Label232"), C("Label231")},
    4)};

std::vector<Row> SensorRows() {
  std::vector<Row> rows = kBlockRows;
  rows.push_back({C("Label222", 4)});
  rows.push_back({C("Label255", 4)});
  rows.push_back(kHighMarks);
  rows.push_back({C("Label256", 4)});
  rows.push_back({C("Label257", 4)});
  rows.push_back(kLowMarks);
  rows.push_back({C("Label221", 4)});
  rows.push_back({C("Label258", 4)});
  rows.push_back({C("SpeedButton11", 1)});
  return rows;
}

// The sensor names and the bit rows are tab-separated: one whole-pixel column width for the four
// of them puts each digit under its name, and each sensor mark below its digit.
void AlignSensorColumns(LayoutKit& kit) {
  constexpr int kBitColumns = 12;
  int columnWidth = 0;
  for (std::string_view bits : {"Label222", "Label255", "Label256", "Label257"}) {
    auto* label = kit.Widget<QLabel>(bits);
    if (label == nullptr) continue;
    MakeMonospace(label);
    columnWidth = static_cast<int>(
        std::ceil(QFontMetricsF(label->font()).horizontalAdvance(QStringLiteral("M24  "))));
    new TabColumns(label, columnWidth);
    label->setMinimumWidth(kBitColumns * columnWidth + 1);
  }
  if (columnWidth == 0) return;
  for (const Row& marks : {kHighMarks, kLowMarks}) {
    for (const Cell& mark : marks.front().group) {
      if (auto* label = kit.Widget<QLabel>(mark.text)) {
        label->setFixedWidth(columnWidth - kGroupSpacing);
      }
    }
  }
}

}  // namespace

void ArrangeTestPanel(LayoutKit& kit) {
  if (QVBoxLayout* panel = kit.Column("Test_Interno")) {
    panel->setContentsMargins(0, 0, 0, 0);
    if (QWidget* pages = kit.Take("PageControl2")) panel->addWidget(pages);
  }
  QVBoxLayout* page = kit.Column("TabSheet3");
  if (page == nullptr) return;
  if (QWidget* title = kit.Take("Label156")) {
    MakeTitle(title, 2);
    page->addWidget(title);
  }
  auto* top = new QHBoxLayout;
  if (QWidget* counts = kit.Take("GroupBox6")) {
    kit.Grid("GroupBox6", kCountRows)->setColumnStretch(0, 1);
    top->addWidget(counts, 1);
  }
  if (QWidget* openLoop = kit.Take("GroupBox9")) {
    kit.Grid("GroupBox9", kOpenLoopRows)->setRowStretch(2, 1);
    top->addWidget(openLoop, 0);
  }
  page->addLayout(top);
  if (QWidget* sensors = kit.Take("GroupBox10")) {
    QGridLayout* grid = kit.Grid("GroupBox10", SensorRows());
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(4, 1);
    page->addWidget(sensors);
  }
  page->addStretch(1);
  if (auto* duty = kit.Widget<QWidget>("Edit21")) duty->setFixedWidth(72);

  AlignSensorColumns(kit);
  // "azzera errori" stays where it is when the problem line comes or goes.
  KeepRoomWhenHidden(kit.Widget<QWidget>("Label258"));
}

}  // namespace kv8::gui
