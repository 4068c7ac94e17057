#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/Color.h"

namespace kv8::forms {

// The properties of a control that the logic sets and the front end renders.
enum class Property {
  Text,  // a label's, button's, group's or header's caption; an edit's or combo box's text
  Visible,
  Enabled,
  Color,  // a lamp's brush, or the background of an edit or label
  Checked,
  Items,
  ItemIndex,
  Collapsed,
  Position,
  Min,
  Max,
  Glyph,  // the name of a button's or image's picture
  Hint,
  Lines,      // a memo's whole content (set or cleared)
  LineAdded,  // one line appended to a memo; only ever a change, never a state
  NumbersOnly,
  ReadOnly,
  MaxLength,
  ActivePage,  // the tab sheet a page control shows, by name
  FileName,    // a file dialog's file name (design pattern, then the chosen path)
  DialogOpen,  // a file dialog is open and waits for the user's answer
  Filter,      // a file dialog's filter, "name|pattern"
  DefaultExt,  // a file dialog's default extension
  InitialDir,  // a file dialog's initial folder
  FileMustExist,
  OverwritePrompt,
  Active,  // an animation is running
  Interval,
  Left,
  Top,
  Width,
  Height,
};

using PropertyValue = std::variant<bool, int32_t, std::string, Color, std::vector<std::string>>;

std::string_view PropertyName(Property property);
// The names scenario files use: "caption" and "text" both name Text (the platform keeps one
// text per control), the rest as PropertyName gives them.
std::optional<Property> ParsePropertyName(std::string_view name);
// A value as a person reads it in a failure message: strings in double quotes, lists as quoted
// strings one after another, colours by name.
std::string FormatPropertyValue(const PropertyValue& value);

}  // namespace kv8::forms
