#pragma once

#include <span>
#include <string>
#include <string_view>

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

// The language-dependent messages that other parts of the tool write into a memo; they hold the
// texts of the current language.
struct LanguageMessages {
  std::string MsgUpgradeAborted;
  std::string MsgCommunicationError;
  std::string MsgFileOpenError;
  std::string MsgFileOpened;
  std::string MsgNoFileSelected;
  std::string MsgComOpenError;
};

struct MessageRow {
  std::string LanguageMessages::*message;
  std::string_view name;
  std::string_view italian;
  std::string_view english;
};

std::span<const MessageRow> MessageCatalogue();

}  // namespace kv8::ui
