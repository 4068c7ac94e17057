/*
 * Finds the form controls for each parameter in the drive's parameter table and builds the
 * parameter panel's control set. A constant table names, per holding register, the value label and
 * optionally the entry, minimum, maximum and hint controls. FindRows walks the drive's table and
 * looks each register up in this list, so the rows follow the drive table's order, not this
 * list's. A parameter with no entry here throws std::logic_error while the controls are found. So
 * does a missing entry control for the count direction.
 */
#include "parameters/ParameterControls.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv8::parameters {
namespace {

namespace holding = drive::holding;

// Control names for one register. An empty name means the row has no such control.
struct ParameterControlNames {
  int32_t reg;
  std::string_view value;
  // The other names default to empty. The offset row sets only its value label, and the direction
  // row has no minimum or maximum.
  std::string_view entry = {};
  std::string_view minimum = {};
  std::string_view maximum = {};
  std::string_view hint = {};
};

// Beside each row the caption of its label.
constexpr ParameterControlNames kParameterControls[] = {
    {.reg = holding::kDistancePerRev,
     .value = "Label21",
     .entry = "Edit5",
     .minimum = "Label103",
     .maximum = "Label130",
     .hint = "Label305"},  // "Distanza/giro [imp/giro] :"
    {.reg = holding::kPositionWindow,
     .value = "Label32",
     .entry = "Edit17",
     .minimum = "Label123",
     .maximum = "Label143",
     .hint = "Label306"},  // "Toll. di posizione [imp] :"
    {.reg = holding::kPositionWindowTime,
     .value = "Label38",
     .entry = "Edit18",
     .minimum = "Label125",
     .maximum = "Label144",
     .hint = "Label307"},  // "Tempo asse in toll.[ms]:"
    {.reg = holding::kMaxFollowingError,
     .value = "Label26",
     .entry = "Edit16",
     .minimum = "Label122",
     .maximum = "Label142",
     .hint = "Label308"},  // "Max err di ins.[imp]:"
    {.reg = holding::kPositionKp,
     .value = "Label44",
     .entry = "Edit19",
     .minimum = "Label121",
     .maximum = "Label152",
     .hint = "Label309"},  // "Kp"
    {.reg = holding::kPositionKi,
     .value = "Label50",
     .entry = "Edit20",
     .minimum = "Label120",
     .maximum = "Label153",
     .hint = "Label310"},  // "Ki"
    {.reg = holding::kAcceleration,
     .value = "Label49",
     .entry = "Edit14",
     .minimum = "Label112",
     .maximum = "Label138",
     .hint = "Label311"},  // "Accelerazione [giri/s²] :"
    {.reg = holding::kDeceleration,
     .value = "Label52",
     .entry = "Edit15",
     .minimum = "Label117",
     .maximum = "Label139",
     .hint = "Label312"},  // "Decelerazione [giri/s²] :"
    {.reg = holding::kSoftLimitDeltaPos,
     .value = "Label25",
     .entry = "Edit6",
     .minimum = "Label107",
     .maximum = "Label131",
     .hint = "Label313"},  // "Delta spazio pos[imp] :"
    {.reg = holding::kSoftLimitDeltaNeg,
     .value = "Label28",
     .entry = "Edit8",
     .minimum = "Label108",
     .maximum = "Label132",
     .hint = "Label314"},  // "Delta spazio neg[imp] :"
    {.reg = holding::kJogSpeed,
     .value = "Label39",
     .entry = "Edit11",
     .minimum = "Label110",
     .maximum = "Label136",
     .hint = "Label315"},  // "Velocità di jog [rpm]:"
    {.reg = holding::kWorkSpeed,
     .value = "Label42",
     .entry = "Edit12",
     .minimum = "Label111",
     .maximum = "Label137",
     .hint = "Label316"},  // "Velocità di lavoro [rpm] :"
    {.reg = holding::kCountDirection,
     .value = "Label36",
     .entry = "ComboBox8",
     .hint = "Label317"},                                   // "Direzione conteggio:"
    {.reg = holding::kPositionOffset, .value = "Label34"},  // "Offset [imp] :"
    {.reg = holding::kPreset,
     .value = "Label30",
     .entry = "Edit7",
     .minimum = "Label109",
     .maximum = "Label133",
     .hint = "Label318"},  // "Preset [imp] :"
    {.reg = holding::kJogStepLength,
     .value = "Label177",
     .entry = "Edit3",
     .minimum = "Label180",
     .maximum = "Label181",
     .hint = "Label319"},  // "Ampiezza step jog[imp]:"
};

forms::Control* Optional(forms::Application& application, std::string_view name) {
  // An empty name gives a null pointer without asking the application.
  return name.empty() ? nullptr : &application.Get(name);
}

std::vector<ParameterControls> FindRows(forms::Application& application) {
  std::vector<ParameterControls> rows;
  for (const drive::ParameterRow& parameter : drive::kParameterTable) {
    // A linear search; the first row with the same register wins.
    const auto* names = std::find_if(
        std::begin(kParameterControls), std::end(kParameterControls),
        [&parameter](const ParameterControlNames& row) { return row.reg == parameter.reg; });
    if (names == std::end(kParameterControls)) {
      // Every parameter in the drive table must have a row here. A new parameter without one fails
      // at once rather than showing nowhere.
      throw std::logic_error("no controls for parameter " + std::string(parameter.name));
    }
    // The value label is always looked up. The optional controls come back null when unnamed.
    rows.push_back({parameter, application.Get(names->value), Optional(application, names->entry),
                    Optional(application, names->minimum), Optional(application, names->maximum),
                    Optional(application, names->hint)});
  }
  return rows;
}

// Returns the first row for reg that has an entry control. For kCountDirection that is ComboBox8.
forms::Control& EntryOf(const std::vector<ParameterControls>& rows, int32_t reg) {
  for (const ParameterControls& row : rows) {
    if (row.parameter.reg == reg && row.entry != nullptr) return *row.entry;
  }
  throw std::logic_error("no entry control for register " + std::to_string(reg));
}

}  // namespace

ParameterPanelControls ParameterPanelControls::Find(forms::Application& application) {
  std::vector<ParameterControls> rows = FindRows(application);
  // The reference points at the application's control, not into rows, so it stays valid after rows
  // is moved below. It must be taken before that move.
  forms::Control& directionBox = EntryOf(rows, holding::kCountDirection);
  return {
      .rows = std::move(rows),
      .softLimitPlus = application.Get("Label68"),   // "FC SW+"
      .softLimitMinus = application.Get("Label67"),  // "FC SW-"
      .directionBox = directionBox,
      .storeSent = application.Get("Label303"),
      .storeFailed = application.Get("Label304"),
  };
}

}  // namespace kv8::parameters
