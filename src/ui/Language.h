#pragma once

#include <cstdint>

#include "forms/Application.h"
#include "forms/Form.h"
#include "ui/CaptionCatalogue.h"

namespace kv8::ui {

using language::kEnglish;
using language::kItalian;
using language::Language;

// Stores `value` in UiLanguage; 1 sets every catalogued caption of the main window and every
// message to its Italian text, 2 to its English text; any other value changes nothing else.
void SetLanguage(forms::Form& form1, Language& language, int32_t value);

// Gives the other windows their titles and captions in the language `value` (1 Italian, 2
// English).
void SetWindowTitles(forms::Application& application, int32_t value);

}  // namespace kv8::ui
