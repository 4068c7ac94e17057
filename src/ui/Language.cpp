/*
 * Switches the tool's texts between Italian and English using the caption tables. SetLanguage
 * fills the message strings and the main window's captions, while SetWindowTitles covers the other
 * windows, as a separate call.
 */
#include "ui/Language.h"

#include <string>

namespace kv8::ui {

void SetLanguage(forms::Form& form1, Language& language, int32_t value) {
  language.UiLanguage = value;
  if (value != kItalian && value != kEnglish) return;
  const bool italian = value == kItalian;
  for (const auto& row : MessageCatalogue()) {
    // Each row's member pointer picks the LanguageMessages field that receives its text.
    language.messages.*row.message = std::string(italian ? row.italian : row.english);
  }
  for (const auto& row : CaptionCatalogue()) {
    form1.Get(row.control).SetCaption(std::string(italian ? row.italian : row.english));
  }
}

void SetWindowTitles(forms::Application& application, int32_t value) {
  // Unlike SetLanguage, this stores nothing, so an unknown value leaves every title as it was.
  if (value != kItalian && value != kEnglish) return;
  for (const auto& row : WindowTitleCatalogue()) {
    application.GetForm(row.control)
        .Self()
        .SetCaption(std::string(value == kItalian ? row.italian : row.english));
  }
  for (const auto& row : OtherWindowCaptionCatalogue()) {
    application.Get(row.control)
        .SetCaption(std::string(value == kItalian ? row.italian : row.english));
  }
}

}  // namespace kv8::ui
