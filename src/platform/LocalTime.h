#pragma once

#include <ctime>

namespace kv8::platform {

// The local calendar time of `seconds`, safe to call from several threads at once (std::localtime
// shares one result between them). False when the system cannot tell it.
bool ToLocalTime(std::time_t seconds, std::tm& local);

}  // namespace kv8::platform
