#pragma once

#include <span>

#include "forms/ControlDesign.h"
#include "forms/Form.h"

namespace kv8::ui {

inline constexpr std::string_view kForm1Name = "Form1";

// The main window TForm1 as its designer left it, one row per control, parents first.
std::span<const forms::ControlDesign> Form1Design();

// Declares every control of the main window into `form` with its design values: caption or
// text, visibility, enabled state, list items, pictures, hints, ranges and dialog settings.
void DeclareForm1(forms::Form& form);

}  // namespace kv8::ui
