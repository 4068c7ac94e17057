#pragma once

#include <span>

#include "forms/ControlDesign.h"
#include "forms/Form.h"

namespace kv8::ui {

inline constexpr std::string_view kForm3Name = "Form3";

// The trend window: the plot, a check box per series, the time range, pause, clear and export.
std::span<const forms::ControlDesign> Form3Design();

// Declares the trend window's controls; the window itself starts hidden, with position, speed and
// position error ticked.
void DeclareForm3(forms::Form& form);

}  // namespace kv8::ui
