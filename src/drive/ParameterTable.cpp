#include "drive/ParameterTable.h"

#include <algorithm>

namespace kv8::drive {
namespace {

using W = ParameterWidth;
using F = TypingFilter;
using Op = WriteOperation;
using L = LimitRule;

}  // namespace

const std::array<ParameterRow, 16> kParameterTable = {{
    {"DistancePerRev", holding::kDistancePerRev, W::Word16, "Label19", "Label21", "Edit5",
     F::DigitsOnly, Op::WriteRegister, "Label103", "Label130", L::Fixed, 1, 4096, 1},
    {"PositionWindow", holding::kPositionWindow, W::Word16, "Label31", "Label32", "Edit17",
     F::DigitsOnly, Op::WriteRegister, "Label123", "Label143", L::Fixed, 0, 65535, kNoErrorBit},
    {"PositionWindowTime", holding::kPositionWindowTime, W::Word16, "Label37", "Label38", "Edit18",
     F::DigitsOnly, Op::WriteRegister, "Label125", "Label144", L::Fixed, 0, 10000, 13},
    {"MaxFollowingError", holding::kMaxFollowingError, W::Long32, "Label22", "Label26", "Edit16",
     F::DigitsOnly, Op::WriteLongRegister, "Label122", "Label142", L::Fixed, 0, 1000000, 14},
    {"PositionKp", holding::kPositionKp, W::Word16, "Label43", "Label44", "Edit19", F::DigitsOnly,
     Op::WriteRegister, "Label121", "Label152", L::Fixed, 0, 1000, 11},
    {"PositionKi", holding::kPositionKi, W::Word16, "Label47", "Label50", "Edit20", F::DigitsOnly,
     Op::WriteRegister, "Label120", "Label153", L::Fixed, 0, 1000, 12},
    {"Acceleration", holding::kAcceleration, W::Word16, "Label48", "Label49", "Edit14",
     F::DigitsOnly, Op::WriteRegister, "Label112", "Label138", L::Fixed, 1, 500, 2},
    {"Deceleration", holding::kDeceleration, W::Word16, "Label51", "Label52", "Edit15",
     F::DigitsOnly, Op::WriteRegister, "Label117", "Label139", L::Fixed, 1, 500, 3},
    {"SoftLimitDeltaPos", holding::kSoftLimitDeltaPos, W::Long32, "Label41", "Label25", "Edit6",
     F::DigitsOnly, Op::WriteLongRegister, "Label107", "Label131", L::DeltaLimit, 0, 0, 4},
    {"SoftLimitDeltaNeg", holding::kSoftLimitDeltaNeg, W::Long32, "Label27", "Label28", "Edit8",
     F::DigitsOnly, Op::WriteLongRegister, "Label108", "Label132", L::DeltaLimit, 0, 0, 5},
    {"JogSpeed", holding::kJogSpeed, W::Word16, "Label24", "Label39", "Edit11", F::DigitsOnly,
     Op::WriteRegister, "Label110", "Label136", L::Fixed, 1, 3000, 6},
    {"WorkSpeed", holding::kWorkSpeed, W::Word16, "Label40", "Label42", "Edit12", F::DigitsOnly,
     Op::WriteRegister, "Label111", "Label137", L::Fixed, 1, 3000, 7},
    {"CountDirection", holding::kCountDirection, W::Word16, "Label35", "Label36", "ComboBox8",
     F::List, Op::WriteRegister, "", "", L::Fixed, 0, 1, 8},
    {"PositionOffset", holding::kPositionOffset, W::Long32, "Label33", "Label34", "", F::None,
     Op::None, "", "", L::None, 0, 0, kNoErrorBit},
    {"Preset", holding::kPreset, W::Long32, "Label29", "Label30", "Edit7", F::AnyCharacter,
     Op::WriteLongThenPresetLoad, "Label109", "Label133", L::PresetLimit, 0, 0, 9},
    {"JogStepLength", holding::kJogStepLength, W::Word16, "Label176", "Label177", "Edit3",
     F::AnyCharacter, Op::WriteRegister, "Label180", "Label181", L::Fixed, 1, 10000, 10},
}};

const ParameterRow* FindParameterByRegister(int32_t reg) {
  const auto found = std::find_if(kParameterTable.begin(), kParameterTable.end(),
                                  [reg](const ParameterRow& row) { return row.reg == reg; });
  return found == kParameterTable.end() ? nullptr : &*found;
}

const ParameterRow* FindParameterByEntry(std::string_view control) {
  if (control.empty()) return nullptr;
  const auto found =
      std::find_if(kParameterTable.begin(), kParameterTable.end(),
                   [control](const ParameterRow& row) { return row.entryControl == control; });
  return found == kParameterTable.end() ? nullptr : &*found;
}

}  // namespace kv8::drive
