#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drive/FirmwareLoad.h"

namespace kv8::firmware {

using drive::PercentSent;

// The message of the current language with %1 replaced by the records sent and %2 by the total.
std::string RecordsSentText(std::string_view message, int32_t sent, int32_t total);

}  // namespace kv8::firmware
