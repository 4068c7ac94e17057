#pragma once

#include <span>

#include "forms/ControlDesign.h"
#include "forms/Form.h"

namespace kv8::ui {

inline constexpr std::string_view kForm5Name = "Form5";

// The events window: the filter by kind, the export, the table of events and its status line.
std::span<const forms::ControlDesign> Form5Design();

// Declares the events window's controls; the window itself starts hidden.
void DeclareForm5(forms::Form& form);

}  // namespace kv8::ui
