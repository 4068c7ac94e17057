#include <QLabel>
#include <QLineEdit>
#include <string>

#include "drive/ParameterLimits.h"
#include "gui/layouts/WindowLayouts.h"
#include "gui/views/TextViews.h"

namespace kv8::gui {
namespace {

// Each parameter: caption, the value read from the drive, the entry field, Min, Max, and under
// the entry its hint line; every box has its own column heads.
Row Heads() {
  return {Gap(), Gap(), Gap(), T("Min"), T("Max")};
}

Row Parameter(std::string_view caption, std::string_view value, std::string_view entry,
              std::string_view min, std::string_view max) {
  return {C(caption), V(value), C(entry), C(min), C(max)};
}

// Under the parameter it speaks of, across the whole box so that the longest verdict ("Value
// flagged by the drive: Min 0, Max 32766999") fits on one line. The row keeps its room while the
// hint is hidden: a parameter turning red never moves the rows under it.
Row Hint(std::string_view hint) {
  return {C(hint, 5)};
}

const std::vector<Row> kDistanceRows = {
    Heads(),          Parameter("Label19", "Label21", "Edit5", "Label103", "Label130"),
    Hint("Label305"), Parameter("Label41", "Label25", "Edit6", "Label107", "Label131"),
    Hint("Label313"), Parameter("Label27", "Label28", "Edit8", "Label108", "Label132"),
    Hint("Label314"), Parameter("Label29", "Label30", "Edit7", "Label109", "Label133"),
    Hint("Label318"), {C("Label33"), V("Label34")},
};

const std::vector<Row> kMotionRows = {
    Heads(),          Parameter("Label24", "Label39", "Edit11", "Label110", "Label136"),
    Hint("Label315"), Parameter("Label40", "Label42", "Edit12", "Label111", "Label137"),
    Hint("Label316"), Parameter("Label48", "Label49", "Edit14", "Label112", "Label138"),
    Hint("Label311"), Parameter("Label51", "Label52", "Edit15", "Label117", "Label139"),
    Hint("Label312"), {C("Label35"), V("Label36"), C("ComboBox8", 3)},
    Hint("Label317"),
};

const std::vector<Row> kToleranceRows = {
    Heads(),          Parameter("Label22", "Label26", "Edit16", "Label122", "Label142"),
    Hint("Label308"), Parameter("Label31", "Label32", "Edit17", "Label123", "Label143"),
    Hint("Label306"), Parameter("Label37", "Label38", "Edit18", "Label125", "Label144"),
    Hint("Label307"),
};

const std::vector<Row> kLoopRows = {
    Heads(),          Parameter("Label43", "Label44", "Edit19", "Label121", "Label152"),
    Hint("Label309"), Parameter("Label47", "Label50", "Edit20", "Label120", "Label153"),
    Hint("Label310"),
};

const std::vector<Row> kJogStepRows = {
    Heads(),
    Parameter("Label176", "Label177", "Edit3", "Label180", "Label181"),
    Hint("Label319"),
};

const std::vector<Row> kSoftLimitRows = {
    {C("Label66"), V("Label68")},
    {C("Label65"), V("Label67")},
};

constexpr std::string_view kEntries[] = {"Edit5",  "Edit6",  "Edit8",  "Edit7",  "Edit11",
                                         "Edit12", "Edit14", "Edit15", "Edit16", "Edit17",
                                         "Edit18", "Edit19", "Edit20", "Edit3"};
constexpr std::string_view kLimits[] = {
    "Label103", "Label130", "Label107", "Label131", "Label108", "Label132", "Label109",
    "Label133", "Label110", "Label136", "Label111", "Label137", "Label112", "Label138",
    "Label117", "Label139", "Label122", "Label142", "Label123", "Label143", "Label125",
    "Label144", "Label121", "Label152", "Label120", "Label153", "Label180", "Label181"};

constexpr std::string_view kHints[] = {"Label305", "Label306", "Label307", "Label308", "Label309",
                                       "Label310", "Label311", "Label312", "Label313", "Label314",
                                       "Label315", "Label316", "Label317", "Label318", "Label319"};

constexpr int kEntryWidthPx = 60;

// The preset and delta limits follow DistancePerRev, which the drive holds as one register of
// any value the technician typed; at its largest they are widest. Their columns keep that room
// from the start, so that no distance cuts a limit short or widens the panel later; the other
// limits are fixed and always shown as they are.
constexpr int32_t kLargestDistancePerRev = 0xFFFF;

struct DependentLimit {
  std::string_view name;
  int64_t widest;
};

const DependentLimit kDependentLimits[] = {
    {"Label131", drive::SoftLimitDeltaMax(kLargestDistancePerRev)},  // "Delta spazio pos" Max
    {"Label132", drive::SoftLimitDeltaMax(kLargestDistancePerRev)},  // "Delta spazio neg" Max
    {"Label109", drive::PresetLimitMin(kLargestDistancePerRev)},     // "Preset" Min
    {"Label133", drive::PresetLimitMax(kLargestDistancePerRev)},     // "Preset" Max
};

struct Box {
  std::string_view name;
  const std::vector<Row>& rows;
};

constexpr int kMinColumn = 3;
constexpr int kMaxColumn = 4;

// The column heads stand over the limits, which are right-aligned; every read-out is as tall as
// an entry field, also in a row without one.
void AlignBox(LayoutKit& kit, QGridLayout* grid, const std::vector<Row>& rows, int rowHeightPx) {
  for (int column : {kMinColumn, kMaxColumn}) {
    QLayoutItem* head = grid->itemAtPosition(0, column);
    if (auto* caption = head != nullptr ? qobject_cast<QLabel*>(head->widget()) : nullptr) {
      caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  for (const Row& row : rows) {
    for (const Cell& cell : row) {
      if (cell.kind != Cell::Kind::Value) continue;
      if (auto* value = kit.Widget<QLabel>(cell.text)) value->setMinimumHeight(rowHeightPx);
    }
  }
}

void AddBoxes(LayoutKit& kit, QVBoxLayout* column, std::initializer_list<Box> boxes) {
  const auto* entry = kit.Widget<QLineEdit>(kEntries[0]);
  const int rowHeightPx = entry != nullptr ? entry->sizeHint().height() : 0;
  for (const Box& box : boxes) {
    if (QWidget* widget = kit.Take(box.name)) {
      QGridLayout* grid = kit.Grid(box.name, box.rows);
      grid->setHorizontalSpacing(3);
      grid->setVerticalSpacing(2);
      grid->setContentsMargins(3, 4, 3, 6);
      grid->setColumnStretch(0, 1);
      AlignBox(kit, grid, box.rows, rowHeightPx);
      column->addWidget(widget);
    }
  }
}

}  // namespace

void ArrangeParameterPanel(LayoutKit& kit) {
  if (QVBoxLayout* panel = kit.Column("Parametri")) {
    panel->setContentsMargins(0, 0, 0, 0);
    if (QWidget* pages = kit.Take("PageControl1")) panel->addWidget(pages);
    // Under the pages: the parameter file's outcome, its two buttons and the trend.
    auto* line = new QHBoxLayout;
    if (auto* outcome = kit.Widget<QLabel>("Label336")) {
      outcome->setWordWrap(true);
      // The line keeps its room while it is empty, so the buttons never move under the mouse.
      QSizePolicy policy = outcome->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      outcome->setSizePolicy(policy);
      line->addWidget(kit.Take("Label336"), 1);
    } else {
      line->addStretch(1);
    }
    for (std::string_view name : {"Button303", "Button304", "Button302", "Button306"}) {
      if (QWidget* button = kit.Take(name)) line->addWidget(button);
    }
    panel->addLayout(line);
  }
  QHBoxLayout* columns = kit.Line("TabSheet1");
  if (columns == nullptr) return;
  // Narrow edges leave the room to the limit columns: with the widest limits the panel must
  // still fit the window.
  columns->setSpacing(4);
  columns->setContentsMargins(4, 6, 4, 6);

  auto* left = new QVBoxLayout;
  AddBoxes(kit, left, {{"GroupBox19", kDistanceRows}, {"GroupBox18", kMotionRows}});
  left->addStretch(1);
  columns->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  AddBoxes(kit, right,
           {{"GroupBox12", kToleranceRows},
            {"GroupBox15", kLoopRows},
            {"GroupBox24", kJogStepRows},
            {"GroupBox8", kSoftLimitRows}});
  auto* buttons = new QHBoxLayout;
  for (std::string_view name : {"SpeedButton8", "SpeedButton37"}) {
    if (QWidget* button = kit.Take(name)) {
      button->setMinimumSize(120, 30);
      buttons->addWidget(button);
    }
  }
  buttons->addStretch(1);
  right->addLayout(buttons);
  for (std::string_view outcome : {"Label303", "Label304", "Label320"}) {
    if (QWidget* label = kit.Take(outcome)) right->addWidget(label);
  }
  right->addStretch(1);
  columns->addLayout(right, 1);

  for (std::string_view name : kEntries) {
    if (auto* entry = kit.Widget<QLineEdit>(name)) entry->setFixedWidth(kEntryWidthPx);
  }
  for (std::string_view name : kHints) {
    if (auto* hint = kit.Widget<QLabel>(name)) {
      hint->setWordWrap(true);
      KeepNumbersWithTheirWords(*hint);
      // The box's columns set its width; a hint coming and going never moves them.
      QSizePolicy policy = hint->sizePolicy();
      policy.setHorizontalPolicy(QSizePolicy::Ignored);
      policy.setRetainSizeWhenHidden(true);
      hint->setSizePolicy(policy);
    }
  }
  for (std::string_view name : kLimits) {
    if (auto* limit = kit.Widget<QLabel>(name)) {
      limit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      limit->setForegroundRole(QPalette::PlaceholderText);
    }
  }
  for (const DependentLimit& limit : kDependentLimits) {
    if (auto* label = kit.Widget<QLabel>(limit.name)) {
      const QString widest = QString::number(static_cast<qlonglong>(limit.widest));
      label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest));
    }
  }
}

}  // namespace kv8::gui
