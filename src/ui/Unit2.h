#pragma once

#include <span>

#include "forms/ControlDesign.h"
#include "forms/Form.h"

namespace kv8::ui {

inline constexpr std::string_view kForm2Name = "Form2";

// The message log window TForm2 as its designer left it.
std::span<const forms::ControlDesign> Form2Design();

// Declares the log window's controls; the window itself starts hidden.
void DeclareForm2(forms::Form& form);

}  // namespace kv8::ui
