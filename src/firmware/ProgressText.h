#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv8::firmware {

// The share of the image sent, truncated to a whole percent; 0 for an empty transfer.
int32_t PercentSent(int32_t sentBytes, int32_t totalBytes);

// The message of the current language with %1 replaced by the records sent and %2 by the total.
std::string RecordsSentText(std::string_view message, int32_t sent, int32_t total);

}  // namespace kv8::firmware
