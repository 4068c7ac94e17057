/*
 * Writes one JSON event line for each known alarm bit whose state differs between two reads.
 */
#include "tools/WatchEvents.h"

#include <bit>

#include "drive/RegisterMap.h"
#include "tools/JsonLine.h"

namespace kv8::tools {

void PrintAlarmEvents(std::optional<uint16_t> previous, uint16_t alarms, const std::string& time,
                      std::ostream& out) {
  // When there is no previous read, 0 stands in for it. For example, previous 0b0101 and alarms
  // 0b0110 give changed 0b0011: bit 0 goes off and bit 1 comes on.
  const uint16_t changed = alarms ^ previous.value_or(0);
  for (const drive::BitEntry& bit : drive::kAlarmBits) {
    if ((changed & bit.mask) == 0) continue;
    out << JsonLine()
               .Add("event", "alarm")
               .Add("time", time)
               .Add("bit", std::countr_zero(bit.mask))
               .Add("name", bit.name)
               .Add("state", (alarms & bit.mask) != 0 ? "on" : "off")
               .Text()
        << '\n';
  }
}

}  // namespace kv8::tools
