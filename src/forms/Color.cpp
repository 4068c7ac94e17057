/*
 * Maps each colour to its lower-case scenario name and back through one table searched in order;
 * an unlisted colour prints as "?", and an unknown name gives no value.
 */
#include "forms/Color.h"

#include <array>
#include <utility>

namespace kv8::forms {
namespace {

constexpr std::array<std::pair<Color, std::string_view>, 7> kColorNames{{
    {Color::None, "none"},
    {Color::Lime, "lime"},
    {Color::Yellow, "yellow"},
    {Color::Red, "red"},
    {Color::Green, "green"},
    {Color::BtnFace, "btnface"},
    {Color::Window, "window"},
}};

}  // namespace

std::string_view ColorName(Color color) {
  for (const auto& [value, name] : kColorNames) {
    if (value == color) return name;
  }
  return "?";
}

std::optional<Color> ParseColor(std::string_view name) {
  for (const auto& [value, text] : kColorNames) {
    // The match is exact, so "Lime" is not found.
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace kv8::forms
