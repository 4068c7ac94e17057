#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/Tool.h"

namespace kv8::ui {

// What the user chose last time, as the front end remembered it; an empty field is one it has
// no (usable) value for, and keeps the tool's own start-up value.
struct UserChoices {
  std::optional<std::string> port;
  // Baud rate, byte size, parity and stop bits, as their boxes show them.
  std::array<std::optional<std::string>, 4> lineSettings;
  std::optional<std::string> node;
  std::optional<int32_t> language;  // kItalian or kEnglish
  std::optional<bool> fastLink;     // "Collegamento veloce"

  bool operator==(const UserChoices&) const = default;
};

// The choices as the window shows them now. Read it on the tool thread, or once it has stopped.
UserChoices CurrentUserChoices(Tool& tool);

// Puts remembered choices into the started tool before its loop runs, as if the user had made
// them: a line setting its box does not offer, a node that is not a number and an unknown
// language are left at their start-up values; the port is shown as remembered even when the
// system no longer lists it, so the technician sees what was used last. The fast link is ticked
// as a click would tick it, so the link takes its pace from the box.
void ApplyUserChoices(Tool& tool, const UserChoices& choices);

}  // namespace kv8::ui
