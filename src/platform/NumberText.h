#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv8::platform {

// Numbers as people type them on command lines and in files: decimal, or hexadecimal after `0x`
// or `0X`, with an optional leading '-' (also before `0x`); nothing else, not even spaces or a '+'.
// Anything outside [min, max] is refused, never wrapped.
std::optional<int64_t> ParseNumberText(std::string_view text, int64_t min = INT64_MIN,
                                       int64_t max = INT64_MAX);

// The same without a sign, for values that need the whole unsigned 64-bit range (a seed).
std::optional<uint64_t> ParseUnsignedNumberText(std::string_view text, uint64_t max = UINT64_MAX);

// `value` as 0x followed by at least `digits` upper-case hexadecimal digits.
std::string HexText(uint32_t value, int digits);

}  // namespace kv8::platform
