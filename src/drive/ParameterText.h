#pragma once

#include <cstdint>
#include <string_view>

namespace kv8::drive {

// The typed text is examined in a work buffer of this size, terminator included.
inline constexpr size_t kNumericTextBufferBytes = 100;

inline constexpr int32_t kNumericTextAccepted = 0;
inline constexpr int32_t kNumericTextRefused = -1;

// The check of a typed number before it is converted: digits only, after an optional leading
// "-". The empty text and a lone "-" pass (their conversion fails later, visibly). A text that
// does not fit the work buffer is refused like any other bad text.
int32_t CheckNumericText(std::string_view text);

}  // namespace kv8::drive
