#pragma once

#include <chrono>
#include <string>

namespace kv8::tools {

// "2026-12-14T21:08:19.123Z": UTC, so that rows from machines in other zones, or across a change
// of summer time, still sort and subtract.
std::string UtcTimeStamp(std::chrono::system_clock::time_point time);

}  // namespace kv8::tools
