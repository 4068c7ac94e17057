#pragma once

#include <span>

#include "forms/ControlDesign.h"
#include "forms/Form.h"

namespace kv8::ui {

inline constexpr std::string_view kForm4Name = "Form4";

// The compare window: a parameter file beside the drive's set, and the restore of the differences.
std::span<const forms::ControlDesign> Form4Design();

// Declares the compare window's controls; the window itself starts hidden.
void DeclareForm4(forms::Form& form);

}  // namespace kv8::ui
