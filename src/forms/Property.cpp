/*
 * Maps Property enumerators to and from the names that scenario files and failure messages use,
 * and renders property values as text. The name table pairs each state property from the
 * KV8_STATE_PROPERTIES list with its name, then the three change-only events, so PropertyName and
 * ParsePropertyName search the same pairs, front to back. FormatPropertyValue visits the value
 * variant and picks a rendering for each alternative, escaping strings through Quoted.
 */
#include "forms/Property.h"

#include <utility>

namespace kv8::forms {
namespace {

// Each enumerator appears once here, so a lookup in either direction finds at most one pair.
constexpr std::pair<Property, std::string_view> kPropertyNames[] = {
#define KV8_PROPERTY_NAME(property, name, field) {Property::property, name},
    KV8_STATE_PROPERTIES(KV8_PROPERTY_NAME)
#undef KV8_PROPERTY_NAME
        {Property::LineAdded, "lineadded"},
    {Property::SamplesAdded, "samplesadded"},
    {Property::SamplesCleared, "samplescleared"},
};

// Only the double quote, the backslash, tab and newline are escaped; every other byte passes
// through, so a"b becomes "a\"b".
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

}  // namespace

bool IsChangeOnly(Property property) {
  return property == Property::LineAdded || property == Property::SamplesAdded ||
         property == Property::SamplesCleared;
}

std::string_view PropertyName(Property property) {
  for (const auto& [value, name] : kPropertyNames) {
    if (value == property) return name;
  }
  // Reached only for a value not in the table, such as an integer cast to Property outside the
  // enumerators.
  return "?";
}

std::optional<Property> ParsePropertyName(std::string_view name) {
  // Checked before the table, so "caption" parses to Text while PropertyName(Text) still gives
  // "text".
  if (name == "caption") return Property::Text;
  for (const auto& [value, text] : kPropertyNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

std::string FormatPropertyValue(const PropertyValue& value) {
  struct Formatter {
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(int32_t number) const { return std::to_string(number); }
    std::string operator()(const std::string& text) const { return Quoted(text); }
    std::string operator()(Color color) const { return std::string(ColorName(color)); }
    // Items are joined by single spaces, so {"a", "b"} gives "a" "b" and an empty list gives an
    // empty string, with no quotes.
    std::string operator()(const std::vector<std::string>& list) const {
      std::string out;
      for (const auto& item : list) {
        if (!out.empty()) out += ' ';
        out += Quoted(item);
      }
      return out;
    }
  };
  return std::visit(Formatter{}, value);
}

}  // namespace kv8::forms
