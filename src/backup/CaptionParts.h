#pragma once

#include <string_view>

#include "backup/TextLanguage.h"
#include "drive/ParameterTable.h"

namespace kv8::backup {

// A panel caption taken apart for a comment: "Distanza/giro [imp/giro] :" is the caption
// "Distanza/giro" and the unit "imp/giro"; "Kp........................:" is "Kp" without a unit.
struct CaptionParts {
  std::string_view caption;
  std::string_view unit;  // empty: the caption names none
};

CaptionParts SplitCaption(std::string_view panelText);

// The parameter panel's caption of `row` in `language`, as the panel shows it.
std::string_view PanelCaption(const drive::ParameterRow& row, TextLanguage language);

}  // namespace kv8::backup
