#pragma once

#include <string_view>

namespace kv8::backup {

// A panel caption taken apart for a comment: "Distanza/giro [imp/giro] :" is the caption
// "Distanza/giro" and the unit "imp/giro"; "Kp........................:" is "Kp" without a unit.
struct CaptionParts {
  std::string_view caption;
  std::string_view unit;  // empty: the caption names none
};

CaptionParts SplitCaption(std::string_view panelText);

}  // namespace kv8::backup
