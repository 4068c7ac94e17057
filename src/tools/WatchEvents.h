#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace kv8::tools {

// The alarm events of `watch --json`, as the tool's event log has them: one line per alarm bit
// that rose or fell since the last read. At the first read every alarm already on is told as
// coming on (`previous` none).
void PrintAlarmEvents(std::optional<uint16_t> previous, uint16_t alarms, const std::string& time,
                      std::ostream& out);

}  // namespace kv8::tools
