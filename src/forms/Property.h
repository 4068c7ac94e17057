#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/Color.h"

namespace kv8::forms {

// The properties of a control that the logic sets and the front end renders, each once: its
// enumerator, its name in scenario files and failure messages, and the Control member that holds
// its state.
#define KV8_STATE_PROPERTIES(X)                                                                  \
  X(Text, "text", text_) /* a label's, button's, group's or header's caption; an edit's or combo \
                            box's text */                                                        \
  X(Visible, "visible", visible_)                                                                \
  X(Enabled, "enabled", enabled_)                                                                \
  X(Color, "color", color_) /* a lamp's brush, or the background of an edit or label */          \
  X(Checked, "checked", checked_)                                                                \
  X(Items, "items", items_)                                                                      \
  X(ItemIndex, "itemindex", itemIndex_)                                                          \
  X(Collapsed, "collapsed", collapsed_)                                                          \
  X(Selected, "selected", selected_) /* a category header whose panel is the one shown */        \
  X(Position, "position", position_)                                                             \
  X(Min, "min", min_)                                                                            \
  X(Max, "max", max_)                                                                            \
  X(Glyph, "glyph", glyph_) /* the name of a button's or image's picture */                      \
  X(Hint, "hint", hint_)                                                                         \
  X(Lines, "lines", lines_) /* a memo's whole content (set or cleared); a plot's legend */       \
  X(NumbersOnly, "numbersonly", numbersOnly_)                                                    \
  X(ReadOnly, "readonly", readOnly_)                                                             \
  X(MaxLength, "maxlength", maxLength_)                                                          \
  X(ActivePage, "activepage", activePage_) /* the tab sheet a page control shows, by name */     \
  X(FileName, "filename", fileName_) /* a file dialog's file name (pattern, then the path) */    \
  X(DialogOpen, "dialogopen", dialogOpen_) /* a file dialog waits for the user's answer */       \
  X(Filter, "filter", filter_)             /* a file dialog's filter, "name|pattern" */          \
  X(DefaultExt, "defaultext", defaultExt_)                                                       \
  X(InitialDir, "initialdir", initialDir_)                                                       \
  X(FileMustExist, "filemustexist", fileMustExist_)                                              \
  X(OverwritePrompt, "overwriteprompt", overwritePrompt_)                                        \
  X(Active, "active", active_) /* an animation is running */                                     \
  X(Interval, "interval", interval_)                                                             \
  X(Left, "left", left_)                                                                         \
  X(Top, "top", top_)                                                                            \
  X(Width, "width", width_)                                                                      \
  X(Height, "height", height_)

enum class Property {
#define KV8_PROPERTY_ENUMERATOR(property, name, field) property,
  KV8_STATE_PROPERTIES(KV8_PROPERTY_ENUMERATOR)
#undef KV8_PROPERTY_ENUMERATOR
      LineAdded,   // one line appended to a memo; only ever a change, never a state
  SamplesAdded,    // rows appended to a trend plot (see trend/TrendRows.h); a change only
  SamplesCleared,  // a trend plot's rows are gone; a change only
};

// Changes that are events, not states: a consumer renders each one and keeps none of them.
bool IsChangeOnly(Property property);

using PropertyValue = std::variant<bool, int32_t, std::string, Color, std::vector<std::string>>;

std::string_view PropertyName(Property property);
// The names scenario files use: "caption" and "text" both name Text (the form library keeps
// one text per control), the rest as PropertyName gives them.
std::optional<Property> ParsePropertyName(std::string_view name);
// A value as a person reads it in a failure message: strings in double quotes, lists as quoted
// strings one after another, colours by name.
std::string FormatPropertyValue(const PropertyValue& value);

}  // namespace kv8::forms
