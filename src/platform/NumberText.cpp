/*
 * Both parsers share ParseMagnitude, which strips an optional '-' and a 0x prefix and reads the
 * digits as an unsigned 64-bit magnitude. The signed parser then fits that magnitude into int64_t
 * and its bounds, while the unsigned one refuses any sign. HexText formats through snprintf.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace kv8::platform {
namespace {

struct Magnitude {
  bool negative = false;
  uint64_t value = 0;
};

std::optional<Magnitude> ParseMagnitude(std::string_view text) {
  Magnitude magnitude;
  if (!text.empty() && text.front() == '-') {
    magnitude.negative = true;
    text.remove_prefix(1);
  }
  int base = 10;
  // The size above 2 leaves a bare "0x" in base 10, where from_chars stops at the 'x' and the text
  // is refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // An unsigned conversion takes no sign, so "0x-5" and "--5" are refused here as well.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, magnitude.value, base);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return magnitude;
}

}  // namespace

std::optional<int64_t> ParseNumberText(std::string_view text, int64_t min, int64_t max) {
  const std::optional<Magnitude> magnitude = ParseMagnitude(text);
  if (!magnitude) return std::nullopt;
  constexpr auto kLargest = static_cast<uint64_t>(INT64_MAX);
  int64_t value = 0;
  if (!magnitude->negative) {
    if (magnitude->value > kLargest) return std::nullopt;
    value = static_cast<int64_t>(magnitude->value);
  } else if (magnitude->value == kLargest + 1) {
    value = INT64_MIN;
  } else if (magnitude->value <= kLargest) {
    value = -static_cast<int64_t>(magnitude->value);
  } else {
    return std::nullopt;
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<uint64_t> ParseUnsignedNumberText(std::string_view text, uint64_t max) {
  const std::optional<Magnitude> magnitude = ParseMagnitude(text);
  // Even "-0" is refused, since its sign was seen.
  if (!magnitude || magnitude->negative || magnitude->value > max) return std::nullopt;
  return magnitude->value;
}

std::string HexText(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

}  // namespace kv8::platform
