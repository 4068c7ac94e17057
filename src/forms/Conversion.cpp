/*
 * Converts decimal text to a signed 32-bit integer the way the form library does, throwing
 * ConversionError with the refused text.
 */
#include "forms/Conversion.h"

#include <limits>

namespace kv8::forms {

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid integer value"), text_(text) {}

int32_t StrToInt(std::string_view text) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  // Empty text and a bare sign have no digits, so "" and "-" both throw.
  if (at == text.size()) throw ConversionError(text);
  // Accumulated as a negative number: the range of int32 reaches one further below zero.
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') throw ConversionError(text);
    // For example, "-2147483648" ends at exactly kLowest and is kept, while "2147483648" reaches
    // the same value and then fails the check after negation.
    value = value * 10 - (c - '0');
    if (value < kLowest) throw ConversionError(text);
  }
  if (!negative) {
    value = -value;
    if (value > std::numeric_limits<int32_t>::max()) throw ConversionError(text);
  }
  return static_cast<int32_t>(value);
}

}  // namespace kv8::forms
