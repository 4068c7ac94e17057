#pragma once

#include <optional>
#include <string_view>

namespace kv8::forms {

// The colours the tool paints: lamp brushes, edit and label backgrounds. None is a lamp with no
// brush colour (shown as off); BtnFace and Window are the system colours of buttons and of edit
// fields.
enum class Color { None, Lime, Yellow, Red, Green, BtnFace, Window };

// Lower-case names, as scenario files write them ("none", "lime", "btnface", ...).
std::string_view ColorName(Color color);
std::optional<Color> ParseColor(std::string_view name);

}  // namespace kv8::forms
