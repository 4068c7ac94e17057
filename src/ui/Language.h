#pragma once

#include <cstdint>

#include "forms/Form.h"
#include "ui/CaptionCatalogue.h"

namespace kv8::ui {

inline constexpr int32_t kItalian = 1;
inline constexpr int32_t kEnglish = 2;

// The caption language and the message texts of that language.
struct Language {
  int32_t UiLanguage = kItalian;
  LanguageMessages messages;
};

// Stores `value` in UiLanguage; 1 sets every catalogued caption of the main window and every
// message to its Italian text, 2 to its English text; any other value changes nothing else.
void SetLanguage(forms::Form& form1, Language& language, int32_t value);

}  // namespace kv8::ui
