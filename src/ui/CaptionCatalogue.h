#pragma once

#include <span>
#include <string>
#include <string_view>

#include "language/Language.h"

namespace kv8::ui {

// One language-dependent caption: the control, its Italian and its English text (exact, spaces
// included; several English texts carry blanks that align them in their boxes).
struct CaptionRow {
  std::string_view control;
  std::string_view italian;
  std::string_view english;
};

// Every language-dependent caption of the main window, in the order of its boxes.
std::span<const CaptionRow> CaptionCatalogue();

// The titles of the windows other than the main one; `control` names the window.
std::span<const CaptionRow> WindowTitleCatalogue();
// The language-dependent captions of the other windows; `control` is "Form3.CheckBox1".
std::span<const CaptionRow> OtherWindowCaptionCatalogue();

// The event log's texts; `control` is the text's key ("link.lost", "kind.alarm").
std::span<const CaptionRow> EventTextCatalogue();

using language::LanguageMessages;

struct MessageRow {
  std::string LanguageMessages::*message;
  std::string_view name;
  std::string_view italian;
  std::string_view english;
};

std::span<const MessageRow> MessageCatalogue();

}  // namespace kv8::ui
