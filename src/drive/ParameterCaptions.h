#pragma once

#include <array>
#include <stdexcept>
#include <string_view>

// The parameter panel's caption of each parameter, in both languages, exactly as the panel shows
// it (blanks included). One copy for the panel's design, the caption catalogue and the comments
// of the parameter file.
namespace kv8::drive {

struct ParameterCaption {
  std::string_view name;     // the parameter table's name
  std::string_view control;  // the panel's label beside the value
  std::string_view italian;
  std::string_view english;
};

// In register order.
inline constexpr std::array kParameterCaptions = {
    ParameterCaption{"DistancePerRev", "Label19",
                     "Distanza/giro [imp/giro] :", "Distance/rev [pulses/rev]:"},
    ParameterCaption{"PositionWindow", "Label31",
                     "Toll. di posizione [imp] :", "Position window[pulses]:"},
    ParameterCaption{"PositionWindowTime", "Label37",
                     "Tempo asse in toll.[ms]:", "Pos. window time[ms]:"},
    ParameterCaption{"MaxFollowingError", "Label22",
                     "Max err di ins.[imp]:", "Max follow error [pulses]:"},
    ParameterCaption{"PositionKp", "Label43",
                     "Kp........................:", "      Kp (position loop) :"},
    ParameterCaption{"PositionKi", "Label47",
                     "Ki........................:", "      Ki (position loop) :"},
    ParameterCaption{"Acceleration", "Label48",
                     "Accelerazione [giri/s²] :", " Acceleration  [rev/s²] :"},
    ParameterCaption{"Deceleration", "Label51",
                     "Decelerazione [giri/s²] :", " Deceleration  [rev/s²] :"},
    ParameterCaption{"SoftLimitDeltaPos", "Label41",
                     "Delta spazio pos[imp] :", "Positive delta[pulses]:"},
    ParameterCaption{"SoftLimitDeltaNeg", "Label27",
                     "Delta spazio neg[imp] :", "Negative delta[pulses]:"},
    ParameterCaption{"JogSpeed", "Label24", "Velocità di jog [rpm]:", "      Jog speed [rpm] :"},
    ParameterCaption{"WorkSpeed", "Label40",
                     "Velocità di lavoro [rpm] :", "        Work speed [rpm] :"},
    ParameterCaption{"CountDirection", "Label35", "Direzione conteggio:", " Code sequence  :"},
    ParameterCaption{"PositionOffset", "Label33", "Offset [imp] :", "Offset[pulses]:"},
    ParameterCaption{"Preset", "Label29", "Preset [imp] :", "Preset [pulses]:"},
    ParameterCaption{"JogStepLength", "Label176",
                     "Ampiezza step jog[imp]:", "Jog step length[pulses]:"},
};

// The caption of the panel's label `control`; a name without one does not compile where the
// lookup is constant.
constexpr const ParameterCaption& ParameterCaptionOfControl(std::string_view control) {
  for (const ParameterCaption& caption : kParameterCaptions) {
    if (caption.control == control) return caption;
  }
  throw std::invalid_argument("no parameter caption for this control");
}

// The caption of the parameter table's row `name`.
constexpr const ParameterCaption& ParameterCaptionOfName(std::string_view name) {
  for (const ParameterCaption& caption : kParameterCaptions) {
    if (caption.name == name) return caption;
  }
  throw std::invalid_argument("no parameter caption for this name");
}

}  // namespace kv8::drive
