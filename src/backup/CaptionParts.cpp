#include "backup/CaptionParts.h"

#include "drive/ParameterCaptions.h"

namespace kv8::backup {
namespace {

std::string_view TrimmedEnd(std::string_view text, std::string_view characters) {
  const size_t last = text.find_last_not_of(characters);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : TrimmedEnd(text.substr(first), " ");
}

}  // namespace

CaptionParts SplitCaption(std::string_view panelText) {
  const std::string_view text = TrimmedEnd(panelText, " :");
  const size_t open = text.rfind('[');
  if (!text.ends_with(']') || open == std::string_view::npos) {
    // Without a unit the panel pads the caption with dot leaders up to its colon.
    return {.caption = Trimmed(TrimmedEnd(text, ". ")), .unit = {}};
  }
  // Before a unit a dot ends an abbreviation ("Max err di ins.[imp]") and stays.
  return {.caption = Trimmed(text.substr(0, open)),
          .unit = Trimmed(text.substr(open + 1, text.size() - open - 2))};
}

std::string_view PanelCaption(const drive::ParameterRow& row, TextLanguage language) {
  const drive::ParameterCaption& caption = drive::ParameterCaptionOfName(row.name);
  return language == TextLanguage::Italian ? caption.italian : caption.english;
}

}  // namespace kv8::backup
